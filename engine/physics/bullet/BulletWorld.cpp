// Bodies, layers, the fixed step and the events derived from the solver's manifolds.
#include "engine/physics/bullet/BulletWorld.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

// A contact pair starts when a point comes this close and ends once every point is farther
// than the stay distance; triggers start only on real overlap. The gap between the two stops
// resting contacts from flickering.
constexpr float kContactStartDistance = 0.002f;
// A pair 0.005 apart goes on touching if it already did, but does not start to.
constexpr float kContactStayDistance = 0.01f;
// Compared with a strict less-than, so a trigger needs a negative distance to start; merely
// touching at 0 is not enough.
constexpr float kTriggerStartDistance = 0.0f;
constexpr float kTriggerStayDistance = 0.005f;

// The same key whichever way round the shapes come, with the smaller id in the upper half: ids 7
// and 3 give 3 above and 7 below. DeriveEvents and DropTouches split it again.
uint64_t PairKey(ShapeId a, ShapeId b) {
    const uint32_t lo = std::min(a.value, b.value);
    const uint32_t hi = std::max(a.value, b.value);
    return (uint64_t{lo} << 32) | hi;
}

// Layers index the matrix rows and serve as shift counts, so a number outside the range must not
// get past the public setters.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < kPhysicsLayerCount;
}

// Replaces Bullet's test of group and mask bits for pairs. It is asked when two boxes first
// overlap, so a change of its rules needs RefreshAllPairs or a rebuild.
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::Impl& impl) : m_impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ObjectRef* r0 = o0 ? RefOf(o0) : nullptr;
        const ObjectRef* r1 = o1 ? RefOf(o1) : nullptr;
        // Objects that are not ours (the queries' temporary sphere) meet everything.
        if (!r0 || !r1) return true;
        return m_impl.PairAllowed(*r0, *r1);
    }

private:
    const PhysicsWorld::Impl& m_impl;
};

// The world's dispatcher, with the way back to the world for the near callback.
class StepDispatcher : public btCollisionDispatcher {
public:
    StepDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& world)
        : btCollisionDispatcher(config), impl(world) {}
    PhysicsWorld::Impl& impl;
};

// Compares the bytes because == treats -0 and 0 as equal.
bool SameBits(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// Bit for bit: the narrow phase would find other points for -0 than for 0.
bool SamePose(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!SameBits(a.getBasis()[r][c], b.getBasis()[r][c])) return false;
    for (int i = 0; i < 3; ++i)
        if (!SameBits(a.getOrigin()[i], b.getOrigin()[i])) return false;
    return true;
}

// Names a pair of collision objects by their broadphase ids. This is not PairKey: one compound can
// hold many shapes but has a single proxy.
uint64_t ProxyPairKey(const btBroadphasePair& pair) {
    return (uint64_t{static_cast<uint32_t>(pair.m_pProxy0->m_uniqueId)} << 32) |
           static_cast<uint32_t>(pair.m_pProxy1->m_uniqueId);
}

// Per-shape materials: the solver keeps one friction per collision object, so contacts on a
// compound look up the child that was touched.
const ShapeRec* MaterialShape(const btCollisionObjectWrapper* wrap, int index) {
    // Null when the object is not ours or the child index fits no solid shape; the caller then
    // leaves the contact's material alone.
    const ObjectRef* ref = RefOf(wrap->getCollisionObject());
    if (!ref || !ref->body) return nullptr;
    const BodyRec& body = *ref->body;
    int shapeIndex = ref->shapeIndex;
    if (shapeIndex < 0) {
        if (index < 0 || index >= static_cast<int>(body.childToShape.size())) return nullptr;
        shapeIndex = body.childToShape[static_cast<size_t>(index)];
    }
    return body.shapes[static_cast<size_t>(shapeIndex)].get();
}

// Bullet calls this for new contact points on objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which
// Rebuild sets. Both values are products: frictions 0.5 and 0.8 give 0.4, and a bounce of 0 on
// either side stops all bounce.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const ShapeRec* s0 = MaterialShape(w0, index0);
    const ShapeRec* s1 = MaterialShape(w1, index1);
    if (s0 && s1) {
        cp.m_combinedFriction = s0->desc.material.friction * s1->desc.material.friction;
        cp.m_combinedRestitution = s0->desc.material.bounce * s1->desc.material.bounce;
    }
    return false;
}

} // namespace

btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p));
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
    // Bullet's default pools hold 4096 contact manifolds and algorithms (about 4 MiB, every page
    // touched at construction, on each start and restart); a course has a few hundred touching
    // pairs at most, and past the pool Bullet allocates one by one, with the same results.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    // Each object keeps raw pointers to those made before it, so the order of construction matters
    // and all of them must outlive the world.
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<StepDispatcher>(config.get(), *this);
    dispatcher->setNearCallback(NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(ToBt(settings.gravity));
    // Static bodies never move by themselves, and every pose we set refreshes its box at once
    // (SetPose, Rebuild), so only moving bodies need their boxes remade each step.
    world->setForceUpdateAllAabbs(false);
    // Installed before any body exists, so that every pair is judged by our layers from the start.
    filter = std::make_unique<LayerFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    // This is a global of Bullet, shared by all worlds in the process; that works because the
    // function keeps no state and finds everything through the objects.
    gContactAddedCallback = CombineMaterials;
    // Every layer meets every other until the matrix is changed.
    collide.fill(kAllLayers);
    trigger.fill(kAllLayers);
}

// A cached list of raw pointers, rebuilt when marked stale. Whoever creates or destroys a body or
// changes its type must set the flag, or the step would work on the wrong bodies or on freed ones.
const std::vector<BodyRec*>& PhysicsWorld::Impl::DynamicBodies() {
    if (dynamicBodiesStale) {
        dynamicBodies.clear();
        for (auto& [id, body] : bodies)
            if (body->type == BodyType::Dynamic) dynamicBodies.push_back(body.get());
        dynamicBodiesStale = false;
    }
    return dynamicBodies;
}

// The Bullet world holds raw pointers to the bodies' objects, so they are taken out while both
// sides still exist.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, body] : bodies)
        RemoveFromWorld(*body);
}

BodyRec* PhysicsWorld::Impl::Find(BodyId id) const {
    auto it = bodies.find(id.value);
    return it == bodies.end() ? nullptr : it->second.get();
}

ShapeRec* PhysicsWorld::Impl::FindShape(ShapeId id) const {
    auto it = shapes.find(id.value);
    return it == shapes.end() ? nullptr : it->second;
}

// The one rule for which objects may meet; symmetric as long as both matrices are. The order of
// the tests matters, see below.
bool PhysicsWorld::Impl::PairAllowed(const ObjectRef& a, const ObjectRef& b) const {
    // The main object and the satellites of one body overlap by design and must not react to each
    // other.
    if (!a.body || !b.body || a.body == b.body) return false;
    const bool trigA = a.shapeIndex >= 0 && a.body->shapes[static_cast<size_t>(a.shapeIndex)]->desc.isTrigger;
    const bool trigB = b.shapeIndex >= 0 && b.body->shapes[static_cast<size_t>(b.shapeIndex)]->desc.isTrigger;
    // A main object without solid shapes holds only the placeholder and must not meet anything.
    if ((a.shapeIndex < 0 && !a.body->hasSolid) || (b.shapeIndex < 0 && !b.body->hasSolid)) return false;
    // Decided before the static test, so a trigger on a static body can still notice other static
    // bodies.
    if (trigA || trigB) return Trigger(a.body->layer, b.body->layer);
    if (a.body->type == BodyType::Static && b.body->type == BodyType::Static) return false;
    return Collide(a.body->layer, b.body->layer);
}

// Makes the Bullet shape from the description. On false the record has no shape, but it stays in
// its body's list, so ids and indices remain valid.
bool PhysicsWorld::Impl::BuildShape(ShapeRec& rec) {
    const ShapeDesc& d = rec.desc;
    auto bad = [&](const std::string& why) {
        Log::Warning("Physics: shape " + std::to_string(rec.id.value) + " ignored: " + why);
        return false;
    };
    switch (d.kind) {
    case ShapeKind::Box: {
        // Bullet takes half extents. A size of (2, -4, 0) becomes (1, 2, 0.0001): the sign is
        // dropped and a flat box keeps a little thickness.
        const Vec3 half = glm::max(glm::abs(d.size) * 0.5f, Vec3(1e-4f));
        rec.shape = std::make_unique<btBoxShape>(ToBt(half));
        return true;
    }
    case ShapeKind::Sphere:
        rec.shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
        return true;
    case ShapeKind::Capsule: {
        const float r = std::max(d.radius, 1e-4f);
        // Our height includes both caps while Bullet wants only the part between them: height 2
        // with radius 0.5 gives 1. A height below the diameter gives 0, which is a sphere.
        const float cylinder = std::max(d.height - 2.0f * r, 0.0f);
        if (d.axis == 0)
            rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (d.axis == 2)
            rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        return true;
    }
    case ShapeKind::Mesh: {
        // Needs rec.owner, so the owner must be set before this is called.
        if (rec.owner->type != BodyType::Static) return bad("triangle meshes need a static body");
        if (d.indices.empty() || d.indices.size() % 3 != 0) return bad("index count is not a multiple of 3");
        // All indices are checked before any triangle is added, so a bad mesh leaves nothing half
        // built.
        for (uint32_t i : d.indices)
            if (i >= d.vertices.size()) return bad("index out of range");
        // The Bullet mesh shape only points at the triangle data, so the record owns it and keeps
        // it as long as the shape.
        rec.meshData = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i < d.indices.size(); i += 3)
            rec.meshData->addTriangle(ToBt(d.vertices[d.indices[i]]), ToBt(d.vertices[d.indices[i + 1]]),
                                      ToBt(d.vertices[d.indices[i + 2]]));
        rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshData.get(), true);
        return true;
    }
    }
    return bad("unknown kind");
}

// Takes out the satellites and the main object but keeps them allocated. The inWorld flags make a
// second call harmless.
void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& body) {
    // Memos hold raw pointers to objects and to collision algorithms, which Bullet destroys along
    // with the pairs of a removed object.
    pairMemos.clear();
    for (auto& s : body.shapes) {
        if (s->inWorld) world->removeCollisionObject(s->satellite.get());
        s->inWorld = false;
    }
    if (body.inWorld) world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

// Rebuilds every solver object of a body from its records: used on creation and whenever a
// shape, the layer or the kinematic flag changes. Velocities survive.
void PhysicsWorld::Impl::Rebuild(BodyRec& body) {
    // The objects must be out of the world while their shape, flags and group change; adding them
    // again makes the broadphase judge every pair anew.
    RemoveFromWorld(body);
    // On creation there is no rigid body yet, so the pose is the identity; CreateBody sets the
    // real one afterwards.
    btTransform pose = body.rigid ? body.rigid->getWorldTransform() : btTransform::getIdentity();
    const btVector3 linVel = body.rigid ? body.rigid->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 angVel = body.rigid ? body.rigid->getAngularVelocity() : btVector3(0, 0, 0);

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.shapes.size()));
    // Maps a child of the compound to its index in body.shapes, since satellites and inactive
    // shapes are skipped: with shape 1 of three a satellite, the map is {0, 2}.
    body.childToShape.clear();
    for (size_t i = 0; i < body.shapes.size(); ++i) {
        ShapeRec& s = *body.shapes[i];
        if (!s.Active() || s.IsSatellite()) continue;
        compound->addChildShape(ToBt(s.desc.center, s.desc.rotation), s.shape.get());
        body.childToShape.push_back(static_cast<int>(i));
    }
    // From here on childToShape[0] may be read only when hasSolid is true.
    body.hasSolid = !body.childToShape.empty();
    if (!body.hasSolid) {
        // A body needs some extent for the broadphase; the filter keeps this one out of every pair.
        if (!body.placeholder) body.placeholder = std::make_unique<btSphereShape>(0.05f);
        compound->addChildShape(btTransform::getIdentity(), body.placeholder.get());
    }

    // One solid shape at the body's origin is handed to the solver directly: the compound wrapper
    // costs a second collision pass per pair and gains nothing.
    btCollisionShape* solverShape = compound.get();
    if (body.childToShape.size() == 1) {
        const ShapeDesc& only = body.shapes[static_cast<size_t>(body.childToShape[0])]->desc;
        // Exact comparison is intended: any offset, however small, needs the compound to carry it.
        if (only.center == Vec3(0.0f) && only.rotation == QuatIdentity())
            solverShape = body.shapes[static_cast<size_t>(body.childToShape[0])]->shape.get();
    }
    // Kept for SetMass, which computes the inertia from the same shape.
    body.solverShape = solverShape;

    const bool dynamic = body.type == BodyType::Dynamic;
    btVector3 inertia(0, 0, 0);
    // The other types keep zero inertia and get zero mass below, which Bullet takes as immovable.
    if (dynamic) solverShape->calculateLocalInertia(body.mass, inertia);
    // The rigid body is made once and then reused, so its pose and velocities can be read back
    // above and pointers to it stay valid across rebuilds.
    if (!body.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? body.mass : 0.0f, nullptr, solverShape,
                                                      inertia);
        info.m_startWorldTransform = pose;
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setUserPointer(&body.mainRef);
    } else {
        body.rigid->setCollisionShape(solverShape);
        body.rigid->setMassProps(dynamic ? body.mass : 0.0f, inertia);
        body.rigid->updateInertiaTensor();
    }
    // The old compound is freed here, only after the rigid body has been pointed at the new shape;
    // any earlier it would hold a dangling pointer.
    body.compound = std::move(compound);
    const ShapeRec* first =
        body.hasSolid ? body.shapes[static_cast<size_t>(body.childToShape[0])].get() : nullptr;
    // Values for the whole object, taken from the first solid shape. CombineMaterials replaces
    // them per contact wherever it finds both shapes.
    body.rigid->setFriction(first ? first->desc.material.friction : 0.6f);
    body.rigid->setRestitution(first ? first->desc.material.bounce : 0.0f);
    body.rigid->setDamping(0.0f, 0.0f); // drag is ours, see Step

    int flags = body.rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // The type may have changed since the last build, and setMassProps marks a body of mass 0 as
    // static, which a kinematic one must not stay.
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (body.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!body.hasSolid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.rigid->setCollisionFlags(flags);
    // Both poses are set alike: Bullet derives a kinematic body's velocity from their difference,
    // and a rebuild is not a movement.
    body.rigid->setWorldTransform(pose);
    body.rigid->setInterpolationWorldTransform(pose);
    // Only a dynamic body takes its velocities along; one that has just become kinematic starts at
    // rest.
    body.rigid->setLinearVelocity(dynamic ? linVel : btVector3(0, 0, 0));
    body.rigid->setAngularVelocity(dynamic ? angVel : btVector3(0, 0, 0));
    body.rigid->setInterpolationLinearVelocity(body.rigid->getLinearVelocity());
    body.rigid->setInterpolationAngularVelocity(body.rigid->getAngularVelocity());
    // The mask of -1 lets everything through on Bullet's side; LayerFilter makes the real
    // decision.
    const int group = 1 << body.layer;
    // The world hands its gravity to every body it adds unless told not to.
    if (dynamic && !body.useGravity) {
        // Has to happen before addRigidBody, which is where the world would set its own gravity.
        body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.rigid->setGravity(btVector3(0, 0, 0));
    } else {
        body.rigid->setFlags(body.rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    }
    world->addRigidBody(body.rigid.get(), group, -1);
    // Bullet derives velocities only for kinematic bodies that are not asleep, so these never
    // sleep. A dynamic body wakes, since what it rests on may no longer fit its shape.
    if (body.type == BodyType::Kinematic)
        body.rigid->forceActivationState(DISABLE_DEACTIVATION);
    else if (body.type == BodyType::Dynamic)
        body.rigid->forceActivationState(ACTIVE_TAG);
    body.rigid->setDeactivationTime(0.0f);
    body.inWorld = true;

    // Satellites are collision objects of their own that are carried along with the body's pose.
    // They go in last, as they are placed from the pose kept above.
    for (size_t i = 0; i < body.shapes.size(); ++i) {
        ShapeRec& s = *body.shapes[i];
        if (!s.Active() || !s.IsSatellite()) continue;
        if (!s.satellite) {
            s.satellite = std::make_unique<btCollisionObject>();
            // The reference lives on the heap under the shape record, so its address holds when
            // body.shapes grows.
            s.satellite->setUserPointer(s.ref.get());
        }
        s.satellite->setCollisionShape(s.shape.get());
        s.satellite->setFriction(s.desc.material.friction);
        s.satellite->setRestitution(s.desc.material.bounce);
        int sflags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // Without contact response the solver reports overlaps with a trigger but pushes nothing
        // apart.
        if (s.desc.isTrigger)
            sflags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
        else
            sflags |= btCollisionObject::CF_STATIC_OBJECT;
        s.satellite->setCollisionFlags(sflags);
        s.satellite->setWorldTransform(pose * ToBt(s.desc.center, s.desc.rotation));
        world->addCollisionObject(s.satellite.get(), group, -1);
        // Triggers always look for overlaps, also against sleeping or static bodies.
        s.satellite->forceActivationState(s.desc.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        s.inWorld = true;
    }
}

// Puts the satellites where the body's pose says. It must follow every change of pose, or triggers
// would be tested in the old place.
void PhysicsWorld::Impl::SyncSatellites(BodyRec& body) {
    const btTransform& pose = body.rigid->getWorldTransform();
    for (auto& s : body.shapes) {
        if (!s->inWorld) continue;
        s->satellite->setWorldTransform(pose * ToBt(s->desc.center, s->desc.rotation));
        // The world does not remake the boxes of inactive objects by itself, so the broadphase is
        // told here.
        world->updateSingleAabb(s->satellite.get());
    }
}

// The pair cache only asks the filter when a pair first appears; after a matrix change every
// proxy is rebuilt so old pairs are judged again. Sleeping bodies are woken so their resting
// contacts are found again before events are derived.
void PhysicsWorld::Impl::RefreshAllPairs() {
    // Refreshing a proxy destroys its pairs together with the algorithms the memos point at.
    pairMemos.clear();
    for (auto& [id, body] : bodies) {
        if (body->inWorld) {
            world->refreshBroadphaseProxy(body->rigid.get());
            if (body->type == BodyType::Dynamic) body->rigid->activate(true);
        }
        for (auto& s : body->shapes)
            if (s->inWorld) world->refreshBroadphaseProxy(s->satellite.get());
    }
}

// Forgets the touches of a whole body, or of one shape when onlyShape is 0 or more. The pairs
// vanish silently: DeriveEvents no longer knows them, so no ended or exited event follows.
void PhysicsWorld::Impl::DropTouches(const BodyRec& body, int onlyShape) {
    std::erase_if(touching, [&](const std::pair<uint64_t, Touch>& t) {
        const uint32_t lo = static_cast<uint32_t>(t.first >> 32);
        const uint32_t hi = static_cast<uint32_t>(t.first & 0xffffffffu);
        for (size_t i = 0; i < body.shapes.size(); ++i) {
            if (onlyShape >= 0 && static_cast<int>(i) != onlyShape) continue;
            const uint32_t id = body.shapes[i]->id.value;
            if (id == lo || id == hi) return true;
        }
        return false;
    });
}

// Finds the shape behind a collision object and the child index Bullet reported. Null means the
// object is not ours, has only the placeholder, or the index fits none of several children.
ShapeRec* PhysicsWorld::Impl::ShapeOf(const btCollisionObject* obj, int childIndex) const {
    const ObjectRef* ref = obj ? RefOf(obj) : nullptr;
    if (!ref || !ref->body) return nullptr;
    BodyRec& body = *ref->body;
    // A satellite stands for exactly one shape, so the child index does not matter.
    if (ref->shapeIndex >= 0) return body.shapes[static_cast<size_t>(ref->shapeIndex)].get();
    if (!body.hasSolid) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body.childToShape.size())) {
        // A convex body with one child reports index -1 on some paths.
        if (body.childToShape.size() == 1)
            childIndex = 0;
        else
            return nullptr;
    }
    return body.shapes[static_cast<size_t>(body.childToShape[static_cast<size_t>(childIndex)])].get();
}

namespace {

// Copies ids, tags and flags instead of keeping pointers, so an event can still be read after its
// body is destroyed.
PhysicsEventSide SideOf(const ShapeRec& s) {
    PhysicsEventSide side;
    side.body = s.owner->id;
    side.shape = s.id;
    side.bodyTag = s.owner->tag;
    side.shapeTag = s.desc.userTag;
    side.layer = s.owner->layer;
    side.bodyType = s.owner->type;
    side.isTrigger = s.desc.isTrigger;
    return side;
}

} // namespace

// True while both objects have the same shape pointer and the same pose to the bit. A rebuild need
// not be caught here, as it clears all memos.
bool PhysicsWorld::Impl::PairMemo::Unmoved() const {
    for (int i = 0; i < 2; ++i)
        if (objects[i]->getCollisionShape() != shapes[i] ||
            !SamePose(objects[i]->getWorldTransform(), poses[i]))
            return false;
    return true;
}

// Before a step: the pairs passed in the step before whose two sides are where they were keep
// their points; every other memo is forgotten.
void PhysicsWorld::Impl::KeepUnmovedPairs() {
    keptManifolds.clear();
    for (auto it = pairMemos.begin(); it != pairMemos.end();) {
        PairMemo& m = it->second;
        // NearCallback stamps a memo with the number the running step will get: at stepCount 4 it
        // writes 5, which matches here before the next step. A pair that was not visited in the
        // last step keeps an older number and is dropped.
        if (m.step != stepCount || !m.Unmoved()) {
            it = pairMemos.erase(it);
            continue;
        }
        // Tells NearCallback that the manifolds of this pair were not cleared before the step.
        m.kept = true;
        manifoldScratch.resize(0);
        m.algorithm->getAllContactManifolds(manifoldScratch);
        for (int i = 0; i < manifoldScratch.size(); ++i)
            keptManifolds.push_back(manifoldScratch[i]);
        ++it;
    }
    // Sorted by address for the binary search in Step; the order has no other meaning.
    std::sort(keptManifolds.begin(), keptManifolds.end());
}

// Bullet calls this for each overlapping pair during a step. Pairs that the solver pushes apart
// take the usual way; for the others the narrow phase is skipped when neither side has moved.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (dispatcher.needsResponse(o0, o1)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    Impl& w = static_cast<StepDispatcher&>(dispatcher).impl;
    const uint64_t key = ProxyPairKey(pair);
    // False for example when both objects sleep; such a pair is not remembered.
    const bool passes = dispatcher.needsCollision(o0, o1);
    auto it = w.pairMemos.find(key);
    if (it != w.pairMemos.end()) {
        PairMemo& m = it->second;
        // A pair made anew since (no algorithm yet) has fresh, empty manifolds of its own.
        const bool same = pair.m_algorithm == m.algorithm && m.objects[0] == o0 && m.objects[1] == o1;
        if (m.kept && same && passes && m.Unmoved()) {
            // Stamped for the step now running, because stepCount is raised only after the
            // simulation.
            m.step = w.stepCount + 1;
            return; // its points are what this pass would find
        }
        // The manifolds were spared because nothing had moved before the step, but that no longer
        // holds; old points must not mix with the ones found next.
        if (m.kept && same) {
            // As the clearing before the step would have left them.
            w.manifoldScratch.resize(0);
            m.algorithm->getAllContactManifolds(w.manifoldScratch);
            for (int i = 0; i < w.manifoldScratch.size(); ++i)
                w.manifoldScratch[i]->clearManifold();
        }
        // Erased first, so that a pair which does not pass below leaves no outdated memo behind.
        w.pairMemos.erase(it);
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    // Without an algorithm there are no manifolds to keep, so there is nothing to remember.
    if (!passes || !pair.m_algorithm) return;
    PairMemo& m = w.pairMemos[key];
    m.objects[0] = o0;
    m.objects[1] = o1;
    // Shapes and poses are recorded as the narrow phase just used them, so Unmoved() compares with
    // the state the points belong to.
    m.shapes[0] = o0->getCollisionShape();
    m.shapes[1] = o1->getCollisionShape();
    m.poses[0] = o0->getWorldTransform();
    m.poses[1] = o1->getWorldTransform();
    m.algorithm = pair.m_algorithm;
    m.step = w.stepCount + 1;
    // Becomes true only once KeepUnmovedPairs has confirmed the pair before the next step.
    m.kept = false;
}

// Turns the solver's points into start and end events in three stages: gather the points in runs
// per shape pair, sort the runs by key, then walk them alongside the pairs of the previous step.
// Both lists must be in key order for that walk.
void PhysicsWorld::Impl::DeriveEvents() {
    seenPoints.clear();
    runs.clear();
    const int count = dispatcher->getNumManifolds();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Points of one manifold nearly always share their child shapes; look them up once.
        int lastIndex0 = -2, lastIndex1 = -2;
        ShapeRec* s0 = nullptr;
        ShapeRec* s1 = nullptr;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // The last index starts at -2 because -1 is a value Bullet does report; the first
            // point is thus looked up in any case.
            if (pt.m_index0 != lastIndex0) {
                s0 = ShapeOf(o0, pt.m_index0);
                lastIndex0 = pt.m_index0;
            }
            if (pt.m_index1 != lastIndex1) {
                s1 = ShapeOf(o1, pt.m_index1);
                lastIndex1 = pt.m_index1;
            }
            // Points that belong to no shape of ours, such as those on a placeholder, make no
            // events.
            if (!s0 || !s1 || s0->owner == s1->owner) continue;
            // Side a is the shape with the lower id, whichever way Bullet ordered the bodies, so
            // events do not depend on that order.
            const bool zeroIsA = s0->id < s1->id;
            const uint64_t key = PairKey(s0->id, s1->id);
            // A run is a stretch of neighbouring points with one key: keys K, K, L, K give three
            // runs, of 2, 1 and 1 points. The sort below brings the two runs of K together.
            if (runs.empty() || runs.back().key != key ||
                runs.back().first + runs.back().count != seenPoints.size()) {
                runs.push_back(
                    {key, static_cast<uint32_t>(seenPoints.size()), 0, zeroIsA ? s0 : s1, zeroIsA ? s1 : s0});
            }
            ++runs.back().count;
            // The solver's normal lies on body 1 and points towards body 0.
            const Vec3 n = FromBt(pt.m_normalWorldOnB);
            // The point is midway between the two surfaces. The normal is turned if needed so that
            // it points from b towards a.
            seenPoints.push_back(
                {(FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f,
                 zeroIsA ? n : -n, pt.getDistance()});
        }
    }
    // Runs start in solver order, so `first` breaks ties the way the solver listed them.
    std::sort(runs.begin(), runs.end(), [](const PointRun& x, const PointRun& y) {
        return x.key != y.key ? x.key < y.key : x.first < y.first;
    });

    nextTouching.clear();
    events.clear();
    auto prevIt = touching.begin();
    // A shape that has been destroyed can no longer be described, so its pair ends without an
    // event.
    auto emitEnd = [&](uint64_t key, const Touch& t) {
        ShapeRec* a = FindShape(ShapeId{static_cast<uint32_t>(key >> 32)});
        ShapeRec* b = FindShape(ShapeId{static_cast<uint32_t>(key & 0xffffffffu)});
        if (!a || !b) return;
        PhysicsEvent e;
        // Uses the kind remembered from the start of the touch, so an entered pair gets an exited
        // event and a started one gets an ended event.
        e.type = t.trigger ? PhysicsEventType::TriggerExited : PhysicsEventType::ContactEnded;
        e.a = SideOf(*a);
        e.b = SideOf(*b);
        events.push_back(std::move(e));
    };
    // One round per shape pair: first to last covers all its runs, even if they come from several
    // manifolds.
    for (size_t first = 0; first < runs.size();) {
        const uint64_t key = runs[first].key;
        size_t last = first;
        float minDistance = 1e30f;
        // The closest point alone decides whether the pair touches.
        for (; last < runs.size() && runs[last].key == key; ++last)
            for (uint32_t i = 0; i < runs[last].count; ++i)
                minDistance = std::min(minDistance, seenPoints[runs[last].first + i].separation);
        const PointRun& obs = runs[first];
        // Touching pairs with a smaller key have no points in this step, so they are over. With 5
        // and 8 touching before and points for 8 and 9 now, 5 ends, 8 goes on and 9 starts.
        while (prevIt != touching.end() && prevIt->first < key) {
            emitEnd(prevIt->first, prevIt->second);
            ++prevIt;
        }
        const bool wasTouching = prevIt != touching.end() && prevIt->first == key;
        const bool isTrigger = obs.a->desc.isTrigger || obs.b->desc.isTrigger;
        const float start = isTrigger ? kTriggerStartDistance : kContactStartDistance;
        const float stay = isTrigger ? kTriggerStayDistance : kContactStayDistance;
        // The limit depends on the past: at a distance of 0.005 a contact continues, as that is
        // below 0.01, but a new one does not start, as it is not below 0.002.
        const bool touches = minDistance < (wasTouching ? stay : start);
        // Appended in key order, which keeps the list sorted for the next step's walk.
        if (touches) nextTouching.emplace_back(key, Touch{isTrigger});
        if (wasTouching && !touches) emitEnd(key, prevIt->second);
        if (touches && !wasTouching) {
            PhysicsEvent e;
            e.type = isTrigger ? PhysicsEventType::TriggerEntered : PhysicsEventType::ContactStarted;
            e.a = SideOf(*obs.a);
            e.b = SideOf(*obs.b);
            // Only contacts carry points. All runs of the pair are joined in the order the solver
            // listed them.
            if (!isTrigger)
                for (size_t r = first; r < last; ++r)
                    e.points.insert(e.points.end(), seenPoints.begin() + runs[r].first,
                                    seenPoints.begin() + runs[r].first + runs[r].count);
            events.push_back(std::move(e));
        }
        if (wasTouching) ++prevIt;
        first = last;
    }
    // What is left has larger keys than any pair seen in this step, so it ended too.
    for (; prevIt != touching.end(); ++prevIt)
        emitEnd(prevIt->first, prevIt->second);
    // Swapping keeps the storage of both lists for the next step.
    touching.swap(nextTouching);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : m_impl(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const {
    return m_impl->settings;
}

// Ids count upwards and are not given out again. Bad values are replaced instead of refused, so
// the caller gets a body in any case.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    auto body = std::make_unique<BodyRec>();
    body->id = BodyId{m_impl->nextBody++};
    body->type = desc.type;
    body->tag = desc.userTag;
    body->layer = desc.layer;
    if (!ValidLayer(desc.layer)) {
        Log::Warning("Physics: layer " + std::to_string(desc.layer) + " out of range, using 0");
        body->layer = 0;
    }
    // Zero, negative, NaN and infinite masses all become 1.
    body->mass = desc.mass > 0.0f && std::isfinite(desc.mass) ? desc.mass : 1.0f;
    if (body->mass != desc.mass) Log::Warning("Physics: body mass must be positive, using 1");
    body->linearDrag = std::max(desc.linearDrag, 0.0f);
    body->angularDrag = std::max(desc.angularDrag, 0.0f);
    body->useGravity = desc.useGravity;
    // Refers to the record on the heap, whose address stays the same when the pointer moves into
    // the map.
    body->mainRef = ObjectRef{body.get(), -1};
    BodyRec& rec = *body;
    m_impl->bodies.emplace(rec.id.value, std::move(body));
    m_impl->dynamicBodiesStale = true;
    for (const ShapeDesc& s : desc.shapes) {
        auto shape = std::make_unique<ShapeRec>();
        shape->id = ShapeId{m_impl->nextShape++};
        shape->owner = &rec;
        shape->desc = s;
        // The index is the place the shape is about to take in rec.shapes, so that list must not
        // be reordered or have entries removed from the middle.
        shape->ref = std::make_unique<ObjectRef>(ObjectRef{&rec, static_cast<int>(rec.shapes.size())});
        shape->usable = m_impl->BuildShape(*shape);
        m_impl->shapes.emplace(shape->id.value, shape.get());
        rec.shapes.push_back(std::move(shape));
    }
    // One rebuild serves all shapes. It creates the rigid body, which SetPose needs.
    m_impl->Rebuild(rec);
    SetPose(rec.id, desc.position, desc.rotation);
    // SetPose leaves the previous pose of a kinematic body alone, here the identity. Without this
    // line the first step would take the way from the origin to the start position as movement.
    rec.rigid->setInterpolationWorldTransform(rec.rigid->getWorldTransform());
    return rec.id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* body = m_impl->Find(id);
    if (!body) return;
    // The shapes are still listed in the body here, and DropTouches needs them. A destroyed body's
    // touches end without events.
    m_impl->DropTouches(*body);
    m_impl->RemoveFromWorld(*body);
    // The shape table holds raw pointers into the body, so its entries go before the body does.
    for (auto& s : body->shapes)
        m_impl->shapes.erase(s->id.value);
    m_impl->bodies.erase(id.value);
    m_impl->dynamicBodiesStale = true;
}

bool PhysicsWorld::IsAlive(BodyId id) const {
    return m_impl->Find(id) != nullptr;
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(m_impl->bodies.size());
}

// In the order they were added, including disabled shapes and those that could not be built. Empty
// for an unknown body.
std::vector<ShapeId> PhysicsWorld::Shapes(BodyId id) const {
    std::vector<ShapeId> out;
    if (const BodyRec* body = m_impl->Find(id))
        for (const auto& s : body->shapes)
            out.push_back(s->id);
    return out;
}

// Returns an empty id when the body is unknown. A shape that cannot be built still gets an id,
// with a warning in the log.
ShapeId PhysicsWorld::AddShape(BodyId id, const ShapeDesc& desc) {
    BodyRec* body = m_impl->Find(id);
    if (!body) return {};
    auto shape = std::make_unique<ShapeRec>();
    shape->id = ShapeId{m_impl->nextShape++};
    // Set before BuildShape, which reads the owner's type for meshes.
    shape->owner = body;
    shape->desc = desc;
    shape->ref = std::make_unique<ObjectRef>(ObjectRef{body, static_cast<int>(body->shapes.size())});
    shape->usable = m_impl->BuildShape(*shape);
    const ShapeId sid = shape->id;
    m_impl->shapes.emplace(sid.value, shape.get());
    body->shapes.push_back(std::move(shape));
    m_impl->Rebuild(*body);
    return sid;
}

namespace {
// DropTouches takes a negative index as the whole body, so a -1 from here would widen the call;
// the callers pass a shape together with its own owner.
int IndexIn(const BodyRec& body, const ShapeRec& shape) {
    for (size_t i = 0; i < body.shapes.size(); ++i)
        if (body.shapes[i].get() == &shape) return static_cast<int>(i);
    return -1;
}
} // namespace

void PhysicsWorld::SetShapeEnabled(ShapeId id, bool enabled) {
    ShapeRec* s = m_impl->FindShape(id);
    if (!s || s->desc.enabled == enabled) return;
    s->desc.enabled = enabled;
    // Switching a shape off forgets its touches at once, so the next step reports no end for them.
    if (!enabled) m_impl->DropTouches(*s->owner, IndexIn(*s->owner, *s));
    m_impl->Rebuild(*s->owner);
}

void PhysicsWorld::SetShapeTrigger(ShapeId id, bool isTrigger) {
    ShapeRec* s = m_impl->FindShape(id);
    if (!s || s->desc.isTrigger == isTrigger) return;
    if (s->desc.kind == ShapeKind::Mesh) {
        Log::Warning("Physics: a triangle mesh cannot be a trigger");
        return;
    }
    // A touch remembers whether it began as a trigger or a contact. Forgetting it before the
    // switch lets the pair start afresh as the new kind.
    m_impl->DropTouches(*s->owner, IndexIn(*s->owner, *s));
    s->desc.isTrigger = isTrigger;
    m_impl->Rebuild(*s->owner);
}

void PhysicsWorld::SetShapePose(ShapeId id, const Vec3& center, const Quat& rotation) {
    ShapeRec* s = m_impl->FindShape(id);
    if (!s || (s->desc.center == center && s->desc.rotation == rotation)) return;
    s->desc.center = center;
    s->desc.rotation = rotation;
    // The offset is built into the compound or the satellite's pose, and may decide whether the
    // compound is needed at all, so the body is rebuilt.
    if (s->inWorld || s->owner->inWorld) m_impl->Rebuild(*s->owner);
}

BodyId PhysicsWorld::ShapeBody(ShapeId id) const {
    const ShapeRec* s = m_impl->FindShape(id);
    return s ? s->owner->id : BodyId{};
}
uint64_t PhysicsWorld::ShapeTag(ShapeId id) const {
    const ShapeRec* s = m_impl->FindShape(id);
    return s ? s->desc.userTag : 0;
}
bool PhysicsWorld::IsShapeTrigger(ShapeId id) const {
    const ShapeRec* s = m_impl->FindShape(id);
    return s && s->desc.isTrigger;
}

// Like the other getters, this answers an unknown id with a neutral value instead of failing; use
// IsAlive to tell the two apart.
BodyType PhysicsWorld::Type(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->type : BodyType::Static;
}
uint64_t PhysicsWorld::Tag(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->tag : 0;
}
int PhysicsWorld::Layer(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->layer : 0;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    BodyRec* b = m_impl->Find(id);
    if (!b || b->layer == layer) return;
    if (!ValidLayer(layer)) {
        Log::Warning("Physics: layer " + std::to_string(layer) + " out of range, ignored");
        return;
    }
    b->layer = layer;
    // The pair cache keeps what the filter once decided, so the objects are added anew to be
    // judged by the new layer.
    m_impl->Rebuild(*b);
}

// Teleports a body. The change shows at once in queries, since the boxes and satellites are
// refreshed here and not at the next step.
void PhysicsWorld::SetPose(BodyId id, const Vec3& position, const Quat& rotation) {
    BodyRec* b = m_impl->Find(id);
    if (!b) return;
    // A rotation that is not of unit length would distort the basis, so it is normalized first.
    const btTransform pose = ToBt(position, glm::normalize(rotation));
    b->rigid->setWorldTransform(pose);
    if (b->type != BodyType::Kinematic) {
        // Kinematic bodies keep their previous pose here, from which the step derives their velocity.
        b->rigid->setInterpolationWorldTransform(pose);
    }
    // A sleeping body would otherwise hang in its new place until something touched it.
    if (b->type == BodyType::Dynamic) b->rigid->activate(true);
    if (b->inWorld) m_impl->world->updateSingleAabb(b->rigid.get());
    m_impl->SyncSatellites(*b);
}

Vec3 PhysicsWorld::Position(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? FromBt(b->rigid->getWorldTransform().getOrigin()) : Vec3(0.0f);
}
Quat PhysicsWorld::Rotation(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? FromBt(b->rigid->getWorldTransform().getRotation()) : QuatIdentity();
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRec* b = m_impl->Find(id);
    if (!b) return;
    if (b->type == BodyType::Static) {
        Log::Warning("Physics: a static body cannot switch to kinematic or dynamic");
        return;
    }
    const BodyType type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    if (b->type == type) return;
    b->type = type;
    // The list of dynamic bodies depends on the type, so it is collected again before the next
    // step uses it.
    m_impl->dynamicBodiesStale = true;
    m_impl->Rebuild(*b);
    b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b && b->type == BodyType::Kinematic;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = m_impl->Find(id);
    if (!b) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Physics: body mass must be positive, ignored");
        return;
    }
    b->mass = mass;
    // For a kinematic body the mass is only stored; Rebuild applies it when the body becomes
    // dynamic.
    if (b->type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b->solverShape->calculateLocalInertia(mass, inertia);
        b->rigid->setMassProps(mass, inertia);
        b->rigid->updateInertiaTensor();
    }
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->mass : 0.0f;
}

// Only stored: Step applies drag itself, so the solver needs no update and a sleeping body is not
// woken.
void PhysicsWorld::SetDrag(BodyId id, float linearDrag, float angularDrag) {
    if (BodyRec* b = m_impl->Find(id)) {
        b->linearDrag = std::max(linearDrag, 0.0f);
        b->angularDrag = std::max(angularDrag, 0.0f);
    }
}
float PhysicsWorld::LinearDrag(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->linearDrag : 0.0f;
}
float PhysicsWorld::AngularDrag(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->angularDrag : 0.0f;
}

// Only for dynamic bodies, as a kinematic one gets its velocity from its change of pose.
void PhysicsWorld::SetVelocity(BodyId id, const Vec3& v) {
    BodyRec* b = m_impl->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake the body, so stopping one that sleeps leaves it asleep.
    if (glm::dot(v, v) > 0.0f) b->rigid->activate(true);
}
Vec3 PhysicsWorld::Velocity(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? FromBt(b->rigid->getLinearVelocity()) : Vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, const Vec3& w) {
    BodyRec* b = m_impl->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0.0f) b->rigid->activate(true);
}
Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? FromBt(b->rigid->getAngularVelocity()) : Vec3(0.0f);
}

// Aimed at the centre of mass, the lever arm is zero and no spin results.
void PhysicsWorld::AddForce(BodyId id, const Vec3& force, ForceMode mode) {
    if (BodyRec* b = m_impl->Find(id))
        AddForceAtPosition(id, force, FromBt(b->rigid->getCenterOfMassPosition()), mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    BodyRec* b = m_impl->Find(id);
    if (!b || b->type != BodyType::Dynamic) return;
    const btVector3 rel = ToBt(worldPoint) - b->rigid->getCenterOfMassPosition();
    // A force acts over the step, an impulse at once: on a mass of 2 with a step of 0.02, a force
    // of 10 adds 0.1 to the velocity and an impulse of 10 adds 5.
    if (mode == ForceMode::Force)
        b->rigid->applyForce(ToBt(force), rel);
    else
        b->rigid->applyImpulse(ToBt(force), rel);
    b->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b && b->type == BodyType::Dynamic && !b->rigid->isActive();
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = m_impl->Find(id);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    // Gravity is handed out when a body is added to the world, so the change needs a rebuild.
    m_impl->Rebuild(*b);
}

bool PhysicsWorld::UseGravity(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool on) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = m_impl->collide;
    // Returning early when nothing changes avoids refreshing every pair and waking every dynamic
    // body.
    if ((((m[a] >> b) & 1u) != 0) == on) return;
    // Both rows are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2 and
    // bit 2 of row 5.
    m[a] = on ? (m[a] | (1u << b)) : (m[a] & ~(1u << b));
    m[b] = on ? (m[b] | (1u << a)) : (m[b] & ~(1u << a));
    m_impl->RefreshAllPairs();
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && m_impl->Collide(a, b);
}
// Works like SetLayersCollide on the separate trigger matrix, which PairAllowed consults as soon
// as one side is a trigger.
void PhysicsWorld::SetLayersTrigger(int a, int b, bool on) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = m_impl->trigger;
    if ((((m[a] >> b) & 1u) != 0) == on) return;
    m[a] = on ? (m[a] | (1u << b)) : (m[a] & ~(1u << b));
    m[b] = on ? (m[b] | (1u << a)) : (m[b] & ~(1u << a));
    m_impl->RefreshAllPairs();
}
bool PhysicsWorld::LayersTrigger(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && m_impl->Trigger(a, b);
}

void PhysicsWorld::SetCollisionMatrix(const std::array<uint32_t, kPhysicsLayerCount>& collide,
                                      const std::array<uint32_t, kPhysicsLayerCount>& trigger) {
    for (int i = 0; i < kPhysicsLayerCount; ++i) {
        m_impl->collide[i] = 0;
        m_impl->trigger[i] = 0;
    }
    for (int i = 0; i < kPhysicsLayerCount; ++i)
        for (int j = 0; j < kPhysicsLayerCount; ++j) {
            // A pair is on if either of its two bits is set, so a table filled in on one side only
            // still gives a symmetric matrix.
            if (((collide[i] >> j) & 1u) || ((collide[j] >> i) & 1u)) m_impl->collide[i] |= 1u << j;
            if (((trigger[i] >> j) & 1u) || ((trigger[j] >> i) & 1u)) m_impl->trigger[i] |= 1u << j;
        }
    m_impl->RefreshAllPairs();
}

// Advances the world by exactly one step and returns its events. The list is reused, so the
// reference shows the new events after the next call; copy what must last longer. A bad step
// length changes nothing but empties the list.
const std::vector<PhysicsEvent>& PhysicsWorld::Step(float dt) {
    Impl& w = *m_impl;
    w.events.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Warning("Physics: step length must be positive, step skipped");
        return w.events;
    }
    for (BodyRec* body : w.DynamicBodies()) {
        if (!body->rigid->isActive()) continue;
        btRigidBody& rb = *body->rigid;
        // Drag divides the velocity: 10 with a drag of 0.5 and a step of 0.02 becomes 10 / 1.01,
        // about 9.9. Division cannot reverse the motion, however large the drag.
        rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + body->linearDrag * dt));
        rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + body->angularDrag * dt));
    }
    // Pairs the solver never separates (triggers, kinematic or static against kinematic) would
    // keep deep points from earlier steps forever; start them empty so the step's points are fresh
    // (those that did not move keep theirs, the same points, see PairMemo).
    w.KeepUnmovedPairs();
    for (int m = 0; m < w.dispatcher->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = w.dispatcher->getManifoldByIndexInternal(m);
        // Manifolds of pairs the solver separates are left alone, since it reuses their points
        // from step to step.
        if (!w.dispatcher->needsResponse(manifold->getBody0(), manifold->getBody1()) &&
            !std::binary_search(w.keptManifolds.begin(), w.keptManifolds.end(), manifold))
            manifold->clearManifold();
    }
    // With 0 substeps Bullet takes dt as one single step, without collecting time or interpolating
    // poses.
    w.world->stepSimulation(dt, 0);
    // Raised after the simulation, so that it now equals the number NearCallback wrote into the
    // memos.
    ++w.stepCount;
    // Only dynamic bodies were moved by the solver; the satellites of the others follow in
    // SetPose.
    for (BodyRec* body : w.DynamicBodies())
        w.SyncSatellites(*body);
    w.DeriveEvents();
    return w.events;
}

const std::vector<PhysicsEvent>& PhysicsWorld::Events() const {
    return m_impl->events;
}
uint64_t PhysicsWorld::StepCount() const {
    return m_impl->stepCount;
}

// The result of the last Move, which stays until the next one; the solver's own velocity is in
// Velocity().
Vec3 PhysicsWorld::MoverVelocity(BodyId id) const {
    const BodyRec* b = m_impl->Find(id);
    return b ? b->moverVelocity : Vec3(0.0f);
}

} // namespace engine
