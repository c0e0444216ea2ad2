// Ray and sphere queries and the kinematic character mover, all on the current poses.
#include "engine/physics/bullet/BulletWorld.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// "Unlimited" rays still need an end point; far beyond any course.
constexpr float kUnlimitedDistance = 10000.0f;

// Decides which collision objects a query may hit. The ray, sweep and overlap callbacks share it,
// so all of them skip the same objects.
struct QueryFilter {
    uint32_t layerMask = kAllLayers;
    bool includeTriggers = true;
    const BodyRec* ignoreBody = nullptr;

    // The query's own mask alone decides: the objects' filter groups are never consulted.
    bool Accepts(const btCollisionObject* obj) const {
        // Objects without an ObjectRef are not ours and cannot be turned into a hit, so they are
        // refused here.
        const ObjectRef* ref = obj ? RefOf(obj) : nullptr;
        if (!ref || !ref->body || ref->body == ignoreBody) return false;
        // One bit per layer: a mask of 5 (binary 101) accepts layers 0 and 2 and refuses layer 1.
        if (!((layerMask >> ref->body->layer) & 1u)) return false;
        // A negative index marks the body's main object, which holds only solid shapes. Without
        // any it carries just the placeholder sphere, which no query may hit.
        if (ref->shapeIndex < 0) return ref->body->hasSolid;
        const ShapeRec& s = *ref->body->shapes[static_cast<size_t>(ref->shapeIndex)];
        return includeTriggers || !s.desc.isTrigger;
    }
};

// A hit as the callbacks gather it. The fraction runs from 0 at the start to 1 at the end of the
// path; ToHit turns it into a distance.
struct RawHit {
    ShapeRec* shape = nullptr;
    float fraction = 0.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

// Collects every hit along a ray instead of the closest one. It never lowers m_closestHitFraction,
// so Bullet does not cut off what lies behind a hit.
class AllRayHits : public btCollisionWorld::RayResultCallback {
public:
    AllRayHits(const PhysicsWorld::Impl& impl, const QueryFilter& filter, const btVector3& from,
               const btVector3& to)
        : m_impl(impl), m_filter(filter), m_from(from), m_to(to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return m_filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child number in m_triangleIndex. With no shape info,
        // -1 lets ShapeOf fall back to the body's only child.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ShapeRec* shape = m_impl.ShapeOf(r.m_collisionObject, child);
        if (!shape) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        // Some shapes report the normal in the object's own space; only the rotation applies to a
        // direction, so the basis is used without the origin.
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        hits.push_back(
            {shape, r.m_hitFraction, FromBt(m_from.lerp(m_to, r.m_hitFraction)), FromBt(n.normalized())});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction; // keep 1: every hit along the ray is wanted
    }

    // In no fixed order, and one shape may appear several times, for instance once per triangle;
    // Ordered() reduces this.
    std::vector<RawHit> hits;

private:
    const PhysicsWorld::Impl& m_impl;
    QueryFilter m_filter;
    btVector3 m_from;
    btVector3 m_to;
};

// The same collecting for a swept convex shape. Unlike a ray's hit, the point comes from Bullet
// and is already in world space, despite the name m_hitPointLocal.
class AllSweepHits : public btCollisionWorld::ConvexResultCallback {
public:
    AllSweepHits(const PhysicsWorld::Impl& impl, const QueryFilter& filter)
        : m_impl(impl), m_filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return m_filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ShapeRec* shape = m_impl.ShapeOf(r.m_hitCollisionObject, child);
        if (!shape) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        hits.push_back({shape, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n.normalized())});
        return m_closestHitFraction;
    }

    std::vector<RawHit> hits;

private:
    const PhysicsWorld::Impl& m_impl;
    QueryFilter m_filter;
};

// Collects the shapes a resting probe touches. A shape is added once per contact point, so the
// caller has to remove duplicates.
class Overlaps : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const PhysicsWorld::Impl& impl, const QueryFilter& filter, const btCollisionObject* probe)
        : m_impl(impl), m_filter(filter), m_probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return m_filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe as either side, so the other object and its child index are
        // picked together.
        const bool probeIs0 = w0->getCollisionObject() == m_probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        ShapeRec* shape = m_impl.ShapeOf(other, probeIs0 ? index1 : index0);
        // A positive distance is a gap, so points that are merely near do not count; exact touch
        // at 0 does.
        if (shape && cp.getDistance() <= 0.0f) shapes.push_back(shape);
        return 0;
    }

    std::vector<ShapeRec*> shapes;

private:
    const PhysicsWorld::Impl& m_impl;
    QueryFilter m_filter;
    const btCollisionObject* m_probe;
};

// Length must be that of the path the fraction was measured on: a fraction of 0.25 on a path of 40
// is a distance of 10.
RayHit ToHit(const RawHit& raw, float length) {
    RayHit h;
    h.body = raw.shape->owner->id;
    h.shape = raw.shape->id;
    h.bodyTag = raw.shape->owner->tag;
    h.shapeTag = raw.shape->desc.userTag;
    h.layer = raw.shape->owner->layer;
    h.isTrigger = raw.shape->desc.isTrigger;
    h.point = raw.point;
    h.normal = raw.normal;
    h.distance = raw.fraction * length;
    return h;
}

// One hit per shape (the nearest), ordered by distance, then shape id.
std::vector<RayHit> Ordered(const std::vector<RawHit>& raw, float length) {
    std::map<uint32_t, RawHit> nearest;
    for (const RawHit& h : raw) {
        // The first hit of a shape is inserted and later ones replace it only when nearer:
        // fractions 0.5, 0.2 and 0.7 leave 0.2.
        auto [it, inserted] = nearest.emplace(h.shape->id.value, h);
        if (!inserted && h.fraction < it->second.fraction) it->second = h;
    }
    std::vector<RayHit> out;
    out.reserve(nearest.size());
    for (const auto& [id, h] : nearest)
        out.push_back(ToHit(h, length));
    // The shape id settles equal distances, so the result does not depend on the order in which
    // Bullet found the hits.
    std::stable_sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.shape < b.shape;
    });
    return out;
}

// Normalizes a direction, or returns false and leaves the output untouched when it has no usable
// length: zero, tiny, NaN or infinite.
bool Direction(const Vec3& direction, Vec3* unit) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    *unit = direction / len;
    return true;
}

// Negative or non-finite means unlimited: -1 gives 10000, 25 stays 25 and 50000 is cut to 10000.
// Zero stays zero, and the callers treat it as no path at all.
float Reach(float maxDistance) {
    return maxDistance < 0.0f || !std::isfinite(maxDistance) ? kUnlimitedDistance
                                                             : std::min(maxDistance, kUnlimitedDistance);
}

} // namespace

// Returns an empty list for an unusable direction or a zero length. The direction need not be
// normalized, since distances are measured along its unit vector.
std::vector<RayHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             uint32_t layerMask, bool includeTriggers) const {
    Vec3 dir;
    if (!Direction(direction, &dir)) return {};
    const float length = Reach(maxDistance);
    if (length <= 0.0f) return {};
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    AllRayHits cb(*m_impl, QueryFilter{layerMask, includeTriggers, nullptr}, from, to);
    m_impl->world->rayTest(from, to, cb);
    return Ordered(cb.hits, length);
}

// Gathers every hit and takes the first, so ties resolve as in RaycastAll. The output may be null
// when only yes or no matters, and it is left alone on a miss.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           bool includeTriggers, RayHit* hit) const {
    std::vector<RayHit> all = RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
    if (all.empty()) return false;
    if (hit) *hit = all.front();
    return true;
}

// Works in two passes: shapes the sphere already overlaps at the origin are reported at distance
// 0, then the sweep adds those met on the way.
std::vector<RayHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool includeTriggers) const {
    if (!(radius > 0.0f) || !std::isfinite(radius)) return {};
    const QueryFilter filter{layerMask, includeTriggers, nullptr};
    btSphereShape sphere(radius);

    // The probe lives on the stack and is never added to the world; contactTest only needs it for
    // the duration of the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(origin, QuatIdentity()));
    Overlaps overlaps(*m_impl, filter, &probe);
    m_impl->world->contactTest(&probe, overlaps);

    // Keyed by shape id, so several contact points of one shape collapse into one hit and the
    // overlaps come out in id order.
    std::map<uint32_t, RayHit> initial;
    Vec3 dir{0.0f};
    const bool moving = Direction(direction, &dir);
    for (ShapeRec* s : overlaps.shapes) {
        // An overlap has no entry point or surface normal, so the origin and the reversed
        // direction stand for them. Without a usable direction the normal is zero.
        RawHit raw{s, 0.0f, origin, -dir};
        initial.emplace(s->id.value, ToHit(raw, 0.0f));
    }
    std::vector<RayHit> out;
    for (const auto& [id, h] : initial)
        out.push_back(h);

    const float length = Reach(maxDistance);
    if (!moving || length <= 0.0f) return out;
    AllSweepHits sweep(*m_impl, filter);
    m_impl->world->convexSweepTest(&sphere, ToBt(origin, QuatIdentity()),
                                   ToBt(origin + dir * length, QuatIdentity()), sweep);
    std::vector<RawHit> rest;
    // The sweep can report shapes overlapped at the start again; each shape is to appear once, at
    // distance 0.
    for (const RawHit& h : sweep.hits)
        if (!initial.count(h.shape->id.value)) rest.push_back(h);
    for (RayHit& h : Ordered(rest, length))
        out.push_back(h);
    return out;
}

// Sweeps the body's shape along the displacement, stops short of what it hits and slides on with
// the rest. The body is placed once at the end; an unknown id or a body without a convex solid
// shape does not move.
MoveResult PhysicsWorld::Move(BodyId id, const Vec3& displacement) {
    MoveResult result;
    BodyRec* body = m_impl->Find(id);
    if (!body) return result;
    const ShapeRec* mover = nullptr;
    // Only the first convex solid shape is swept, since Bullet can sweep nothing else; the body's
    // further shapes do not hold the move back.
    for (int index : body->childToShape) {
        const ShapeRec& s = *body->shapes[static_cast<size_t>(index)];
        if (s.shape->isConvex()) {
            mover = &s;
            break;
        }
    }
    if (!mover) {
        Log::Warning("Physics: Move needs a body with an enabled solid shape");
        return result;
    }
    if (body->type != BodyType::Kinematic)
        Log::Warning("Physics: Move on a body that is not kinematic; the solver may fight it");

    // Everything solid on a layer the mover collides with, except the mover itself.
    const uint32_t mask = m_impl->collide[body->layer];
    // Triggers are left out, as they must not block, and the body itself, which the sweep would
    // otherwise hit at once.
    const QueryFilter filter{mask, false, body};
    const auto* convex = static_cast<const btConvexShape*>(mover->shape.get());
    // The shape may sit off the body's origin, so the sweep uses body pose times this offset while
    // position stays that of the body.
    const btTransform local = ToBt(mover->desc.center, mover->desc.rotation);
    const btTransform start = body->rigid->getWorldTransform();
    btVector3 position = start.getOrigin();
    btVector3 remaining = ToBt(displacement);
    const float skin = std::max(m_impl->settings.moverSkinWidth, 0.0f);

    // Each pass handles one surface. At least one pass runs even if the setting is 0 or less, and
    // what remains after the last is dropped.
    for (int iteration = 0; iteration < std::max(m_impl->settings.moverIterations, 1); ++iteration) {
        const float length = remaining.length();
        if (!(length > 1e-6f)) break;
        const btVector3 dir = remaining / length;
        btTransform from(start.getBasis(), position);
        btTransform to(start.getBasis(), position + remaining);
        AllSweepHits sweep(*m_impl, filter);
        m_impl->world->convexSweepTest(convex, from * local, to * local, sweep);
        // The nearest hit that faces the move; surfaces we are leaving do not stop us.
        const RawHit* best = nullptr;
        for (const RawHit& h : sweep.hits) {
            // Moving level over a floor with normal (0, 1, 0) gives a dot product of 0, so the
            // floor is skipped; any downward part makes it negative and the floor counts.
            if (ToBt(h.normal).dot(dir) >= 0.0f) continue;
            if (!best || h.fraction < best->fraction ||
                (h.fraction == best->fraction && h.shape->id < best->shape->id))
                best = &h;
        }
        if (!best) {
            position += remaining;
            break;
        }
        // Stops a skin width before the surface, so the next sweep does not start in contact. A
        // length of 2, a fraction of 0.5 and a skin of 0.05 give 0.95; closer than the skin gives
        // 0, not a step back.
        const float travel = std::max(best->fraction * length - skin, 0.0f);
        position += dir * travel;
        MoverHit hit;
        hit.body = best->shape->owner->id;
        hit.shape = best->shape->id;
        hit.bodyTag = best->shape->owner->tag;
        hit.shapeTag = best->shape->desc.userTag;
        hit.layer = best->shape->owner->layer;
        hit.point = best->point;
        hit.normal = best->normal;
        hit.moveDirection = FromBt(dir);
        // The y of a unit normal is the cosine of the slope, so surfaces up to about 45 degrees
        // count as ground.
        if (hit.normal.y > 0.7f) result.grounded = true;
        result.hits.push_back(hit);
        // Slide: keep what is left of the move without its part into the surface.
        btVector3 left = remaining - dir * travel;
        const btVector3 n = ToBt(best->normal);
        // With (1, -1, 0) left on a floor of normal (0, 1, 0) the dot product is -1, and removing
        // that part leaves (1, 0, 0).
        left -= n * left.dot(n);
        remaining = left;
    }

    const Vec3 moved = FromBt(position - start.getOrigin());
    // SetPose also moves the satellites and refreshes the boxes, and for a kinematic body it keeps
    // the previous pose from which the step derives its velocity.
    SetPose(id, FromBt(position), FromBt(start.getRotation()));
    result.moved = moved;
    const float step = m_impl->settings.stepLength;
    // The velocity that covers the move in one step: 0.1 in a step of 0.02 is 5. It reflects the
    // distance really covered, not the one asked for.
    result.velocity = step > 0.0f ? moved / step : Vec3(0.0f);
    body->moverVelocity = result.velocity;
    return result;
}

} // namespace engine
