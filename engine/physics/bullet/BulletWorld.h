#pragma once
// Solver-side state of PhysicsWorld (the only header that names Bullet types). Each body is one
// btRigidBody whose compound holds its enabled solid convex shapes; trigger and mesh shapes are
// separate collision objects that follow the body's pose, so a trigger never pushes and a mesh
// never sits inside a compound (its triangle index would hide the child index). Owned by
// PhysicsWorld through its Impl pointer.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct BodyRec;

// User pointer of every collision object: which body and shape it stands for.
struct ObjectRef {
    BodyRec* body = nullptr;
    int shapeIndex = -1; // -1: the body's compound rigid body
};

struct ShapeRec {
    ShapeId id;
    BodyRec* owner = nullptr;
    ShapeDesc desc;
    bool usable = true; // false when the description could not be built (logged once)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> meshData;
    std::unique_ptr<btCollisionObject> satellite; // trigger and mesh shapes only
    std::unique_ptr<ObjectRef> ref;
    bool inWorld = false;

    bool IsSatellite() const { return desc.isTrigger || desc.kind == ShapeKind::Mesh; }
    bool Active() const { return usable && desc.enabled; }
};

struct BodyRec {
    BodyId id;
    BodyType type = BodyType::Static;
    uint64_t tag = 0;
    int layer = 0;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    std::vector<std::unique_ptr<ShapeRec>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    btCollisionShape* solverShape = nullptr; // the compound, or its only child
    std::unique_ptr<btRigidBody> rigid;
    ObjectRef mainRef;
    std::vector<int> childToShape; // compound child index -> index in shapes
    bool hasSolid = false;
    bool inWorld = false;
    Vec3 moverVelocity{0.0f};
};

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s);
    ~Impl();

    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::array<uint32_t, kPhysicsLayerCount> collide{};
    std::array<uint32_t, kPhysicsLayerCount> trigger{};

    std::map<uint32_t, std::unique_ptr<BodyRec>> bodies; // ordered: id order drives iteration
    // The dynamic ones in id order, remade when a body comes, goes or changes type: a step walks
    // these instead of every static fence post.
    std::vector<BodyRec*> dynamicBodies;
    bool dynamicBodiesStale = true;
    const std::vector<BodyRec*>& DynamicBodies();
    std::map<uint32_t, ShapeRec*> shapes;
    uint32_t nextBody = 1;
    uint32_t nextShape = 1;

    struct Touch {
        bool trigger = false;
    };
    using TouchList = std::vector<std::pair<uint64_t, Touch>>; // sorted by key
    TouchList touching;                                        // key: lower shape id << 32 | higher shape id
    // Contact points seen in this step's manifolds, in solver order, and the runs of consecutive
    // points that belong to one shape pair (sorted by pair, then solver order). Kept between steps
    // so that deriving events allocates nothing in the steady state.
    struct PointRun {
        uint64_t key = 0;
        uint32_t first = 0; // into seenPoints
        uint32_t count = 0;
        ShapeRec* a = nullptr; // lower id
        ShapeRec* b = nullptr;
    };
    std::vector<ContactPoint> seenPoints;
    std::vector<PointRun> runs;
    TouchList nextTouching;
    std::vector<PhysicsEvent> events;
    uint64_t stepCount = 0;

    // Pairs the solver never separates start every step without points and are found afresh
    // (Step). Where neither side moved, changed shape or was rebuilt since the step before, the
    // fresh points would be the very points the pair holds (the narrow phase depends on nothing
    // else), so the pair is left as it is: a kinematic horse standing on the ground, a jump
    // volume on it, cost no collision pass while they stay put. Any rebuild forgets them all.
    struct PairMemo {
        const btCollisionObject* objects[2] = {nullptr, nullptr};
        const btCollisionShape* shapes[2] = {nullptr, nullptr};
        btTransform poses[2];
        btCollisionAlgorithm* algorithm = nullptr;
        uint64_t step = 0; // the step whose pass left the points as they are
        bool kept = false; // its points were not cleared before the current step
        bool Unmoved() const;
    };
    std::unordered_map<uint64_t, PairMemo> pairMemos; // by the proxies' unique ids
    std::vector<btPersistentManifold*> keptManifolds; // sorted, this step's
    btManifoldArray manifoldScratch;
    void KeepUnmovedPairs();
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    BodyRec* Find(BodyId id) const;
    ShapeRec* FindShape(ShapeId id) const;
    bool PairAllowed(const ObjectRef& a, const ObjectRef& b) const;
    bool Collide(int a, int b) const { return (collide[a] >> b) & 1u; }
    bool Trigger(int a, int b) const { return (trigger[a] >> b) & 1u; }

    bool BuildShape(ShapeRec& rec);
    void Rebuild(BodyRec& body);
    void RemoveFromWorld(BodyRec& body);
    void SyncSatellites(BodyRec& body);
    void RefreshAllPairs();
    void DropTouches(const BodyRec& body, int onlyShape = -1);
    ShapeRec* ShapeOf(const btCollisionObject* obj, int childIndex) const;
    void DeriveEvents();
};

btTransform ToBt(const Vec3& p, const Quat& q);
inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline ObjectRef* RefOf(const btCollisionObject* obj) {
    return static_cast<ObjectRef*>(obj->getUserPointer());
}

} // namespace engine
