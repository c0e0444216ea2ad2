#pragma once
// The physics facility of a world: owns the physics server, keeps one body per Rigidbody (or per
// object of static colliders, or per CharacterMover) and runs it in the fixed step. Before each
// step it brings bodies up to date with the scene (new, changed and removed colliders and
// bodies, moved transforms: kinematic bodies follow their objects, static and dynamic ones are
// teleported when their object was moved by code), steps, writes dynamic poses back to their
// objects, and delivers contact and trigger events (see PhysicsListener.h) in the server's
// deterministic order. Queries see the current transforms (the stage syncs first).
//
// One per world: Install() creates it, provides it as a service and adds it to the frame; the
// world's services own it. Colliders and bodies find it through Of(world); without one they
// stay inert (a warning once).
#include "engine/core/FrameStage.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, none when static
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const;
};

class PhysicsStage : public FrameStage {
public:
    explicit PhysicsStage(const PhysicsSettings& settings = {});
    ~PhysicsStage() override;

    // Creates the world's stage (or returns the one it has).
    static PhysicsStage& Install(World& world, const PhysicsSettings& settings = {});
    static PhysicsStage* Of(World& world);

    PhysicsWorld& server() { return m_server; }

    // ---- layer matrix (default: every layer collides with and may trigger every layer)
    void SetLayersCollide(int layerA, int layerB, bool collide);
    void SetLayersTrigger(int layerA, int layerB, bool trigger);
    bool LayersCollide(int layerA, int layerB) const;
    bool LayersTrigger(int layerA, int layerB) const;
    // {"ignoreCollision": [[a, b], ...], "ignoreTrigger": [[a, b], ...]}: the pairs listed are
    // switched off, everything else on. Faults are logged with `where`; good pairs still apply.
    void LoadLayerMatrix(const nlohmann::json& data, std::string_view where);
    // Reads the resource "settings/physics" when it is packaged; nothing happens otherwise.
    void LoadLayerMatrixFromResources();

    // ---- queries on the current transforms (all-hit lists: by distance, then shape id)
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 bool includeTriggers, RaycastHit* hit = nullptr);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask, bool includeTriggers);
    // Colliders already overlapping the sphere at the origin come first with distance 0.
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, uint32_t layerMask, bool includeTriggers);

    // Brings the server up to date with the scene now (done before every step and query).
    void Sync();
    // The collider a shape stands for, or null once it is gone.
    Collider* ColliderOf(ShapeId shape) const;

    // ---- FrameStage
    void PhysicsStep(World& world, float dt) override;

    // ---- used by the components
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkStructureChanged() { m_structureDirty = true; }
    void ApplyBodySettings(Rigidbody& body);
    // The server moved a body itself (character mover): its object now stands where the body is.
    void AcceptServerPose(GameObject& owner);

private:
    struct BodyEntry;
    void Reconcile();
    void RebuildBody(BodyEntry& entry);
    void DestroyEntry(BodyEntry& entry);
    void SyncPoses();
    void WriteBack();
    void Deliver(World& world, const std::vector<PhysicsEvent>& events);
    RaycastHit MakeHit(const RayHit& hit) const;

    PhysicsWorld m_server;
    // Keyed by the handle index of the carrying object; ordered by creation serial for
    // deterministic iteration.
    std::map<uint64_t, std::unique_ptr<BodyEntry>> m_bodies;
    std::map<uint64_t, Collider*> m_colliders; // by component serial
    std::map<uint64_t, Rigidbody*> m_rigidbodies;
    bool m_structureDirty = false;
};

} // namespace engine
