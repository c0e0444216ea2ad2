/*
 * Keeps the physics server matched to the scene and carries its results back. Enabled colliders
 * and Rigidbodies register here, which only marks the structure dirty; Sync later turns the
 * registered set into bodies and shapes through Reconcile, then pushes moved transforms through
 * SyncPoses. A step runs Sync, the server step, WriteBack and Deliver in that order, and queries
 * also start with Sync so they see current poses. Change stamps tell scene moves from moves the
 * server made, and packed handles stored as shape tags lead from a server shape back to its
 * collider.
 */
#include "engine/physics/PhysicsStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Resources.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Index in the high 32 bits, generation in the low 32: index 2 with generation 5 packs to
// 0x200000005. UnpackHandle must mirror this layout, and ColliderOf reads a tag of 0 as no
// collider.
uint64_t PackHandle(Handle h) {
    return (uint64_t{h.index} << 32) | h.generation;
}
Handle UnpackHandle(uint64_t tag) {
    return Handle{static_cast<uint32_t>(tag >> 32), static_cast<uint32_t>(tag & 0xffffffffu)};
}

bool Usable(const Component& c) {
    return !c.isDestroyed() && !c.gameObject().isDestroyed();
}

// Pose of `t` relative to `owner` (an ancestor or itself), from local values only, so a moving
// owner never changes the result by rounding. The position part carries the scales in between
// (the owner's included: the solver body has no scale).
void RelativePose(const Transform& t, const Transform& owner, Mat4& matrix, Quat& rotation) {
    matrix = Mat4(1.0f);
    rotation = QuatIdentity();
    for (const Transform* p = &t; p && p != &owner; p = p->parent()) {
        const Mat4 local = glm::translate(Mat4(1.0f), p->localPosition()) *
                           glm::mat4_cast(p->localRotation()) * glm::scale(Mat4(1.0f), p->localScale());
        matrix = local * matrix;
        rotation = p->localRotation() * rotation;
    }
    // The owner's position and rotation stay out because the body itself has them; only its scale
    // is applied. With an unparented owner of scale 2 and a child at x = 1 with scale 3, a centre
    // at x = 1 in the child lands at (1 * 3 + 1) * 2 = 8.
    matrix = glm::scale(Mat4(1.0f), owner.localScale()) * matrix;
    if (owner.parent()) matrix = glm::scale(Mat4(1.0f), owner.parent()->lossyScale()) * matrix;
}

// The collider's shape in the frame of the body carried by `owner`.
ShapeDesc DescribeInBody(const Collider& c, const Transform& owner) {
    ShapeDesc d;
    c.DescribeShape(d);
    const Transform& t = c.transform();
    // Sizes need magnitudes, so a mirrored object with negative scale still gets positive extents.
    // The mesh case below uses the signed scale instead, because its vertices really have to be
    // mirrored.
    const Vec3 s = glm::abs(t.lossyScale());
    switch (d.kind) {
    case ShapeKind::Box:
        d.size *= s;
        break;
    case ShapeKind::Sphere:
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3,
        // 2) becomes 1.5.
        d.radius *= std::max(s.x, std::max(s.y, s.z));
        break;
    case ShapeKind::Capsule: {
        const int a = d.axis;
        // The radius follows the larger of the two axes across the capsule, and the height follows
        // the axis along it. For a y capsule of radius 0.5 and height 2 under scale (2, 1, 1), the
        // radius becomes 1 and the height stays 2, which leaves just the two caps.
        const float across = a == 0 ? std::max(s.y, s.z) : (a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        d.radius *= across;
        d.height = std::max(d.height * s[a], 2.0f * d.radius);
        break;
    }
    case ShapeKind::Mesh:
        for (Vec3& v : d.vertices)
            v *= t.lossyScale();
        break;
    }
    Mat4 m;
    Quat r;
    RelativePose(t, owner, m, r);
    // Scale is in the sizes now; only the centre goes through the scaled chain.
    d.center = Vec3(m * Vec4(c.center(), 1.0f));
    d.rotation = r;
    d.isTrigger = c.isTrigger() && d.kind != ShapeKind::Mesh;
    d.material = c.material();
    d.userTag = PackHandle(c.handle());
    return d;
}

// Starts at the collider's own object and climbs to the root, so the nearest Rigidbody wins. A
// disabled one is passed over and the search goes on above it; null means the collider belongs to
// a static body.
Rigidbody* BodyAbove(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

template <class Fn> void ForListeners(GameObject& go, Fn&& fn) {
    for (IPhysicsListener* l : go.GetComponents<IPhysicsListener>()) {
        // The listener interface is not a Component, so the cast is needed to reach the
        // component's state. The state is tested right before each call because an earlier handler
        // in this loop may have disabled or destroyed a later one.
        auto* c = dynamic_cast<Component*>(l);
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        fn(*l);
    }
}

// The objects a side's events go to: the collider's own, then its body's when different.
template <class Fn> void ForSide(Collider& c, Fn&& fn) {
    GameObject& own = c.gameObject();
    ForListeners(own, fn);
    // The comparison keeps listeners from hearing an event twice when the Rigidbody sits on the
    // collider's own object. For a wheel collider below a car's Rigidbody, the wheel's listeners
    // are called first and then the car's.
    if (Rigidbody* rb = c.attachedRigidbody();
        rb && &rb->gameObject() != &own && !rb->gameObject().isDestroyed())
        ForListeners(rb->gameObject(), fn);
}

} // namespace

GameObject* Collision::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

// What the stage remembers of one server body, stored in m_bodies under the serial of the owning
// object. `rigidbody` is empty for static bodies and character movers. `poseStamp` is the owner's
// transform stamp at which scene and server last agreed, and `layer` is the layer last sent, so
// SyncPoses can send only differences. The collider pointers do not own anything; Unregister has
// to take a collider out before it goes away.
struct PhysicsStage::BodyEntry {
    Ref<GameObject> owner;
    Handle rigidbody;
    BodyType type = BodyType::Static;
    BodyId id;
    std::vector<Collider*> colliders; // in serial order
    uint64_t poseStamp = 0;
    int layer = 0;
};

PhysicsStage::PhysicsStage(const PhysicsSettings& settings) : m_server(settings) {}
PhysicsStage::~PhysicsStage() = default;

PhysicsStage& PhysicsStage::Install(World& world, const PhysicsSettings& settings) {
    // A second call returns the stage already there and ignores the settings passed.
    if (PhysicsStage* existing = Of(world)) return *existing;
    PhysicsSettings s = settings;
    // The world's fixed step replaces whatever step length the caller set, so the server and the
    // world's physics steps agree.
    s.stepLength = world.time().fixedDeltaTime();
    auto stage = std::make_shared<PhysicsStage>(s);
    world.services().Provide<PhysicsStage>(stage);
    world.AddStage(*stage);
    return *stage;
}

PhysicsStage* PhysicsStage::Of(World& world) {
    return world.services().Get<PhysicsStage>();
}

// ---- layers ---------------------------------------------------------------------------------

void PhysicsStage::SetLayersCollide(int a, int b, bool on) {
    m_server.SetLayersCollide(a, b, on);
}
void PhysicsStage::SetLayersTrigger(int a, int b, bool on) {
    m_server.SetLayersTrigger(a, b, on);
}
bool PhysicsStage::LayersCollide(int a, int b) const {
    return m_server.LayersCollide(a, b);
}
bool PhysicsStage::LayersTrigger(int a, int b) const {
    return m_server.LayersTrigger(a, b);
}

void PhysicsStage::LoadLayerMatrix(const nlohmann::json& data, std::string_view where) {
    const std::string file(where);
    if (!data.is_object()) {
        Log::Error("Physics: " + file + ": the layer matrix must be an object; every layer pair stays on");
        return;
    }
    std::array<uint32_t, kPhysicsLayerCount> collide;
    std::array<uint32_t, kPhysicsLayerCount> trigger;
    // Every pair starts on and the file only lists exceptions, so a missing or malformed list
    // leaves all pairs of that kind on.
    collide.fill(kAllLayers);
    trigger.fill(kAllLayers);
    auto readPairs = [&](const char* key, std::array<uint32_t, kPhysicsLayerCount>& rows) {
        auto it = data.find(key);
        if (it == data.end()) return;
        if (!it->is_array()) {
            Log::Error("Physics: " + file + ": '" + key + "' must be a list of layer pairs");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& pair = (*it)[i];
            // The range is tested on 64-bit values before narrowing to int. Otherwise a number
            // such as 4294967296 could be cut down to 0 and pass as a valid layer.
            const bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                            pair[1].is_number_integer() && pair[0].get<int64_t>() >= 0 &&
                            pair[0].get<int64_t>() < kPhysicsLayerCount && pair[1].get<int64_t>() >= 0 &&
                            pair[1].get<int64_t>() < kPhysicsLayerCount;
            if (!ok) {
                Log::Error("Physics: " + file + ": '" + key + "'[" + std::to_string(i) +
                           "] is not a pair of layers 0..31 (skipped)");
                continue;
            }
            const int a = pair[0].get<int>();
            const int b = pair[1].get<int>();
            // The order within a pair does not matter, as both rows are cleared: [3, 5] turns off
            // bit 5 in row 3 and bit 3 in row 5. A pair such as [4, 4] stops a layer from meeting
            // itself.
            rows[a] &= ~(1u << b);
            rows[b] &= ~(1u << a);
        }
    };
    readPairs("ignoreCollision", collide);
    readPairs("ignoreTrigger", trigger);
    for (auto& [key, value] : data.items())
        if (key != "ignoreCollision" && key != "ignoreTrigger")
            Log::Warning("Physics: " + file + ": unknown key '" + key + "'");
    // Rows are made symmetric by the server only when either says "on"; both were cleared above.
    m_server.SetCollisionMatrix(collide, trigger);
}

void PhysicsStage::LoadLayerMatrixFromResources() {
    constexpr const char* kPath = "settings/physics";
    std::optional<std::string> text = Resources::LoadText(kPath);
    // The settings file is optional; without it the matrix is left as it is.
    if (!text) return;
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) {
        Log::Error(std::string("Physics: ") + kPath + ": not valid JSON; every layer pair stays on");
        return;
    }
    LoadLayerMatrix(data, kPath);
}

// ---- registration ---------------------------------------------------------------------------

void PhysicsStage::Register(Collider& c) {
    c.m_registered = true;
    // Forces a fresh shape even if nothing was edited while the collider was disabled, since its
    // size may depend on transforms that changed meanwhile.
    c.m_shapeChanged = true;
    m_colliders[c.serial()] = &c;
    m_structureDirty = true;
}

void PhysicsStage::Unregister(Collider& c) {
    if (!c.m_registered) return;
    c.m_registered = false;
    m_colliders.erase(c.serial());
    m_structureDirty = true;
    // The shape goes at once: a disabled collider must not be hit by a query of this frame.
    auto it = m_bodies.find(c.m_bodyKey);
    if (it != m_bodies.end()) {
        BodyEntry& e = *it->second;
        // The entry holds plain pointers, and later loops over it would follow this one after the
        // collider is gone.
        std::erase(e.colliders, &c);
        if (c.m_shape) m_server.SetShapeEnabled(c.m_shape, false);
    }
    c.m_shape = {};
    c.m_body = {};
    c.m_bodyKey = 0;
    c.m_attached = {};
}

void PhysicsStage::Register(Rigidbody& rb) {
    rb.m_registered = true;
    m_rigidbodies[rb.serial()] = &rb;
    m_structureDirty = true;
}

void PhysicsStage::Unregister(Rigidbody& rb) {
    if (!rb.m_registered) return;
    rb.m_registered = false;
    m_rigidbodies.erase(rb.serial());
    m_structureDirty = true;
    // The velocities are saved while the body can still be asked for them. Reconcile gives them to
    // a dynamic body it creates for this Rigidbody later.
    if (rb.m_body) {
        rb.m_pendingVelocity = m_server.Velocity(rb.m_body);
        rb.m_pendingAngularVelocity = m_server.AngularVelocity(rb.m_body);
    }
    rb.m_body = {};
}

void PhysicsStage::ApplyBodySettings(Rigidbody& rb) {
    // With no body yet there is nothing to send; Reconcile reads these fields from the Rigidbody
    // when it creates one.
    if (!rb.m_body) return;
    m_server.SetMass(rb.m_body, rb.m_mass);
    m_server.SetDrag(rb.m_body, rb.m_drag, rb.m_angularDrag);
    m_server.SetUseGravity(rb.m_body, rb.m_useGravity);
    m_server.SetKinematic(rb.m_body, rb.m_isKinematic);
    auto it = m_bodies.find(rb.gameObject().serial());
    // Keeps the entry in step with the kinematic switch just sent, so the next Reconcile does not
    // see a change of type and send it again.
    if (it != m_bodies.end()) it->second->type = rb.m_isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
}

// Called after the server's own result was written to the owner's transform. Recording the new
// stamp keeps SyncPoses from sending that pose back as if the scene had moved the object.
void PhysicsStage::AcceptServerPose(GameObject& owner) {
    auto it = m_bodies.find(owner.serial());
    if (it != m_bodies.end()) it->second->poseStamp = owner.transform().changeStamp();
}

Collider* PhysicsStage::ColliderOf(ShapeId shape) const {
    const uint64_t tag = m_server.ShapeTag(shape);
    if (!tag) return nullptr;
    auto* c = dynamic_cast<Collider*>(Object::Resolve(UnpackHandle(tag)));
    // A collider that still exists but is disabled is no longer registered, so its leftover shapes
    // count as having no collider.
    return c && c->m_registered ? c : nullptr;
}

// ---- reconciling the scene with the server --------------------------------------------------

void PhysicsStage::DestroyEntry(BodyEntry& e) {
    // Clearing the key and handles makes these colliders newcomers to whichever body takes them
    // next, so Reconcile adds a shape for them there.
    for (Collider* c : e.colliders) {
        c->m_shape = {};
        c->m_body = {};
        c->m_bodyKey = 0;
        c->m_attached = {};
    }
    // The velocities must be read before DestroyBody. The id comparison skips a Rigidbody that has
    // already let go of this body, whose saved velocities must not be overwritten.
    if (auto* rb = static_cast<Rigidbody*>(Object::Resolve(e.rigidbody)); rb && rb->m_body == e.id) {
        rb->m_pendingVelocity = m_server.Velocity(e.id);
        rb->m_pendingAngularVelocity = m_server.AngularVelocity(e.id);
        rb->m_body = {};
    }
    m_server.DestroyBody(e.id);
    e.id = {};
}

// Works out from the registered components which bodies should exist, keyed by the owner's serial,
// then changes the server to match. Outdated bodies go first; after that, missing bodies are
// created whole and surviving ones get only their changed shapes, so untouched bodies are left
// alone.
void PhysicsStage::Reconcile() {
    m_structureDirty = false;
    struct Wanted {
        GameObject* owner = nullptr;
        Rigidbody* rb = nullptr;
        BodyType type = BodyType::Static;
        std::vector<Collider*> colliders;
    };
    std::map<uint64_t, Wanted> wanted;
    // Rigidbodies claim their objects before any collider is looked at. One without colliders
    // therefore still gets a body, and a mover on the same object finds w.rb already set and is
    // left out below.
    for (auto& [serial, rb] : m_rigidbodies) {
        if (!Usable(*rb)) continue;
        Wanted& w = wanted[rb->gameObject().serial()];
        w.owner = &rb->gameObject();
        w.rb = rb;
        w.type = rb->m_isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    }
    for (auto& [serial, c] : m_colliders) {
        if (!Usable(*c)) continue;
        GameObject* owner = &c->gameObject();
        Rigidbody* rb = nullptr;
        BodyType type = BodyType::Static;
        // A mover never joins a Rigidbody above it, so the search up the hierarchy is skipped and
        // its own object becomes the owner.
        if (dynamic_cast<CharacterMover*>(c)) {
            type = BodyType::Kinematic;
        } else if ((rb = BodyAbove(*c))) {
            owner = &rb->gameObject();
            type = rb->m_isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
            if (dynamic_cast<MeshCollider*>(c)) {
                Log::Warning("Physics: '" + c->gameObject().name() +
                             "': a mesh collider under a Rigidbody is left out (static meshes only)");
                continue;
            }
        }
        Wanted& w = wanted[owner->serial()];
        if (w.owner && w.rb != rb) {
            // A mover and a Rigidbody (or static colliders) on one object: the first one wins.
            Log::Warning("Physics: '" + owner->name() + "' mixes a character mover with other bodies; " +
                         "collider left out");
            continue;
        }
        w.owner = owner;
        w.rb = rb;
        w.type = type;
        w.colliders.push_back(c);
    }

    // Bodies no longer wanted, or whose kind changed beyond what the server can switch.
    for (auto it = m_bodies.begin(); it != m_bodies.end();) {
        auto wit = wanted.find(it->first);
        BodyEntry& e = *it->second;
        // The Rigidbody is compared by handle, so a component that was removed and replaced by
        // another on the same object gets a new body.
        bool keep = wit != wanted.end() && e.owner.get() == wit->second.owner &&
                    (wit->second.rb ? wit->second.rb->handle() : Handle{}) == e.rigidbody;
        if (keep && e.type != wit->second.type) {
            // Dynamic and kinematic can be exchanged in place, which keeps the body and its shape
            // handles. A change to or from static needs a new body.
            if (e.type == BodyType::Static || wit->second.type == BodyType::Static)
                keep = false;
            else {
                m_server.SetKinematic(e.id, wit->second.type == BodyType::Kinematic);
                e.type = wit->second.type;
            }
        }
        if (!keep) {
            DestroyEntry(e);
            it = m_bodies.erase(it);
        } else {
            ++it;
        }
    }

    for (auto& [key, w] : wanted) {
        if (w.colliders.empty() && !w.rb) continue;
        auto& slot = m_bodies[key];
        const Transform& ownerT = w.owner->transform();
        if (!slot) {
            // A new body is described completely, shapes included, before the server creates it,
            // so it never exists half built.
            slot = std::make_unique<BodyEntry>();
            BodyEntry& e = *slot;
            e.owner = w.owner;
            e.rigidbody = w.rb ? w.rb->handle() : Handle{};
            e.type = w.type;
            e.layer = w.owner->layer();
            BodyDesc d;
            d.type = w.type;
            d.position = ownerT.position();
            d.rotation = ownerT.rotation();
            d.userTag = PackHandle(w.owner->handle());
            d.layer = e.layer;
            if (w.rb) {
                d.mass = w.rb->m_mass;
                d.linearDrag = w.rb->m_drag;
                d.angularDrag = w.rb->m_angularDrag;
                d.useGravity = w.rb->m_useGravity;
            }
            for (Collider* c : w.colliders)
                d.shapes.push_back(DescribeInBody(*c, ownerT));
            e.id = m_server.CreateBody(d);
            // The body was created at this pose, so the SyncPoses that follows has nothing to send
            // for it.
            e.poseStamp = ownerT.changeStamp();
            const std::vector<ShapeId> shapes = m_server.Shapes(e.id);
            for (size_t i = 0; i < w.colliders.size(); ++i) {
                Collider& c = *w.colliders[i];
                // Shapes are matched to colliders by position, so d.shapes must be filled in the
                // order of w.colliders. A collider left without a shape fails the membership test
                // of a later Reconcile and is offered again through AddShape.
                c.m_shape = i < shapes.size() ? shapes[i] : ShapeId{};
                c.m_body = e.id;
                c.m_bodyKey = key;
                c.m_attached = e.rigidbody;
                c.m_shapeChanged = false;
                c.m_shapeStamp = c.transform().changeStamp();
            }
            e.colliders = w.colliders;
            if (w.rb) {
                w.rb->m_body = e.id;
                // Only dynamic bodies take up the saved velocities; a kinematic body starts
                // without them.
                if (w.type == BodyType::Dynamic) {
                    m_server.SetVelocity(e.id, w.rb->m_pendingVelocity);
                    m_server.SetAngularVelocity(e.id, w.rb->m_pendingAngularVelocity);
                }
            }
            continue;
        }
        // An existing body: shapes of colliders that left go dark, new or changed ones are added.
        BodyEntry& e = *slot;
        for (Collider* old : e.colliders)
            if (std::find(w.colliders.begin(), w.colliders.end(), old) == w.colliders.end()) {
                if (old->m_shape) m_server.SetShapeEnabled(old->m_shape, false);
                old->m_shape = {};
                old->m_body = {};
                old->m_bodyKey = 0;
                old->m_attached = {};
            }
        for (Collider* c : w.colliders) {
            const bool member = c->m_bodyKey == key && c->m_shape;
            // An unedited collider keeps its shape and its handle, so a change to one part of a
            // compound body does not rebuild the rest.
            if (member && !c->m_shapeChanged) continue;
            // The old shape has to be turned off before its handle is overwritten below; otherwise
            // it would stay active beside its replacement with nothing left to reach it.
            if (member) m_server.SetShapeEnabled(c->m_shape, false);
            c->m_shape = m_server.AddShape(e.id, DescribeInBody(*c, ownerT));
            c->m_body = e.id;
            c->m_bodyKey = key;
            c->m_attached = e.rigidbody;
            c->m_shapeChanged = false;
            c->m_shapeStamp = c->transform().changeStamp();
        }
        e.colliders = w.colliders;
    }
}

void PhysicsStage::SyncPoses() {
    for (auto& [key, entry] : m_bodies) {
        BodyEntry& e = *entry;
        GameObject* owner = e.owner.get();
        if (!owner || owner->isDestroyed()) {
            // The entry cannot be dropped while the loop walks m_bodies, so it is only flagged and
            // the second Reconcile in Sync removes it.
            m_structureDirty = true;
            continue;
        }
        if (owner->layer() != e.layer) {
            e.layer = owner->layer();
            m_server.SetLayer(e.id, e.layer);
        }
        const Transform& t = owner->transform();
        const uint64_t stamp = t.changeStamp();
        // Only a transform changed by the scene is sent. Poses that came from the server have
        // their stamp recorded by WriteBack or AcceptServerPose and do not reach this call.
        if (stamp != e.poseStamp) {
            e.poseStamp = stamp;
            m_server.SetPose(e.id, t.position(), t.rotation());
        }
        for (Collider* c : e.colliders) {
            // Colliders on the owner itself move with the body. Only those on child objects can
            // shift within it, for example a turret turning on a tank.
            if (&c->gameObject() == owner) continue;
            const uint64_t cs = c->transform().changeStamp();
            if (cs == c->m_shapeStamp) continue;
            c->m_shapeStamp = cs;
            Mat4 m;
            Quat r;
            RelativePose(c->transform(), t, m, r);
            // Only the offset and rotation within the body are refreshed here; sizes are worked
            // out again when a shape is rebuilt.
            m_server.SetShapePose(c->m_shape, Vec3(m * Vec4(c->center(), 1.0f)), r);
        }
    }
}

// Structure comes before poses because a pose can only be sent to a body that exists. When nothing
// changed, the cost is a comparison of layers and stamps, so each query can afford to call this.
void PhysicsStage::Sync() {
    if (m_structureDirty) Reconcile();
    SyncPoses();
    // Destroyed owners found while posing are dropped now rather than a step late.
    if (m_structureDirty) Reconcile();
}

void PhysicsStage::WriteBack() {
    for (auto& [key, entry] : m_bodies) {
        BodyEntry& e = *entry;
        // Static and kinematic bodies take their pose from the scene, so only dynamic ones are
        // copied back. Sleeping bodies are skipped, which also leaves their transform stamps
        // unchanged.
        if (e.type != BodyType::Dynamic || m_server.IsSleeping(e.id)) continue;
        GameObject* owner = e.owner.get();
        if (!owner || owner->isDestroyed()) continue;
        owner->transform().SetPositionAndRotation(m_server.Position(e.id), m_server.Rotation(e.id));
        // Must be read after the write above, which changes the stamp. With the older value the
        // next SyncPoses would send the pose straight back to the server.
        e.poseStamp = owner->transform().changeStamp();
    }
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsStage::PhysicsStep(World& world, float dt) {
    Sync();
    const std::vector<PhysicsEvent>& events = m_server.Step(dt);
    // Transforms are updated before any handler runs, so handlers see objects where the step left
    // them.
    WriteBack();
    Deliver(world, events);
}

void PhysicsStage::Deliver(World&, const std::vector<PhysicsEvent>& events) {
    // The server leaves the list alone until the next step, so handlers may change anything.
    for (size_t i = 0; i < events.size(); ++i) {
        const PhysicsEvent& e = events[i];
        // Colliders are looked up when their event's turn comes, not when the step ended. If a
        // handler of an earlier event disabled or destroyed one, the pair is dropped here.
        Collider* a = ColliderOf(e.a.shape);
        Collider* b = ColliderOf(e.b.shape);
        if (!a || !b) continue;
        const Handle ha = a->handle();
        const Handle hb = b->handle();
        // The handles are resolved first, and && stops there if either fails, so `a` and `b` are
        // not read once their object is gone. The test is repeated before every handler because
        // the previous one may have removed either side.
        auto alive = [&] { return Object::Resolve(ha) && Object::Resolve(hb) && Usable(*a) && Usable(*b); };
        switch (e.type) {
        case PhysicsEventType::TriggerEntered:
            ForSide(*a, [&](IPhysicsListener& l) {
                if (alive()) l.OnTriggerEnter(*b);
            });
            if (alive())
                ForSide(*b, [&](IPhysicsListener& l) {
                    if (alive()) l.OnTriggerEnter(*a);
                });
            break;
        case PhysicsEventType::TriggerExited:
            ForSide(*a, [&](IPhysicsListener& l) {
                if (alive()) l.OnTriggerExit(*b);
            });
            if (alive())
                ForSide(*b, [&](IPhysicsListener& l) {
                    if (alive()) l.OnTriggerExit(*a);
                });
            break;
        case PhysicsEventType::ContactStarted:
        case PhysicsEventType::ContactEnded: {
            const bool started = e.type == PhysicsEventType::ContactStarted;
            // Velocities are read once, before this event's handlers run, so both sides are given
            // the same figures. If a moves at (2, 0, 0) and b is static, a sees (-2, 0, 0) and b
            // sees (2, 0, 0).
            const Vec3 va = e.a.bodyType == BodyType::Static ? Vec3(0.0f) : m_server.Velocity(e.a.body);
            const Vec3 vb = e.b.bodyType == BodyType::Static ? Vec3(0.0f) : m_server.Velocity(e.b.body);
            Collision ca;
            ca.thisCollider = a;
            ca.collider = b;
            ca.rigidbody = b->attachedRigidbody();
            ca.contacts = e.points;
            ca.relativeVelocity = vb - va;
            ForSide(*a, [&](IPhysicsListener& l) {
                if (!alive()) return;
                started ? l.OnCollisionEnter(ca) : l.OnCollisionExit(ca);
            });
            // Leaves the switch only; the remaining events are still delivered.
            if (!alive()) break;
            Collision cb;
            cb.thisCollider = b;
            cb.collider = a;
            cb.rigidbody = a->attachedRigidbody();
            cb.contacts = e.points;
            // The server's normals point towards a, so they are reversed for b's side.
            for (ContactPoint& p : cb.contacts)
                p.normal = -p.normal;
            cb.relativeVelocity = va - vb;
            ForSide(*b, [&](IPhysicsListener& l) {
                if (!alive()) return;
                started ? l.OnCollisionEnter(cb) : l.OnCollisionExit(cb);
            });
            break;
        }
        }
    }
}

// ---- queries --------------------------------------------------------------------------------

RaycastHit PhysicsStage::MakeHit(const RayHit& h) const {
    // The collider is null when the shape no longer stands for a registered one. Callers have to
    // check for that before handing the hit out.
    RaycastHit out;
    out.collider = ColliderOf(h.shape);
    out.rigidbody = out.collider ? out.collider->attachedRigidbody() : nullptr;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    return out;
}

bool PhysicsStage::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           bool includeTriggers, RaycastHit* hit) {
    Sync();
    // The first hit of the server may be a shape no collider stands for; walk the list then.
    RayHit first;
    if (!m_server.Raycast(origin, direction, maxDistance, layerMask, includeTriggers, &first)) return false;
    RaycastHit made = MakeHit(first);
    if (!made.collider) {
        std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
        if (all.empty()) return false;
        // The front entry is taken as the nearest, so this relies on the server listing hits by
        // distance.
        made = all.front();
    }
    // `hit` may be null when the caller only wants to know whether something is there. It is left
    // untouched when the result is false.
    if (hit) *hit = made;
    return true;
}

std::vector<RaycastHit> PhysicsStage::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, bool includeTriggers) {
    Sync();
    std::vector<RaycastHit> out;
    for (const RayHit& h : m_server.RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers)) {
        RaycastHit made = MakeHit(h);
        // Shapes without a registered collider are dropped, and the rest keep the server's order,
        // which Raycast depends on.
        if (made.collider) out.push_back(made);
    }
    return out;
}

std::vector<RaycastHit> PhysicsStage::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    bool includeTriggers) {
    // A sphere cast needs the same refresh and filtering as a ray, so objects moved earlier in the
    // frame are found at their new place.
    Sync();
    std::vector<RaycastHit> out;
    for (const RayHit& h :
         m_server.SphereCastAll(origin, radius, direction, maxDistance, layerMask, includeTriggers)) {
        RaycastHit made = MakeHit(h);
        if (made.collider) out.push_back(made);
    }
    return out;
}

} // namespace engine
