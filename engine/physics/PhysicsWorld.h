#pragma once
// The physics server: bodies made of shapes, a fixed step, contact and trigger events, a
// kinematic character mover and ray / sphere queries. It knows nothing of scene objects; owners
// keep the opaque ids and a user tag to find their way back. One world per scene, owned by
// whoever runs the fixed steps; bodies live until DestroyBody or the world's end.
//
// Events: Step() collects every pair change of the step and returns them sorted by (lower shape
// id, higher shape id). The list is a snapshot owned by the world and left untouched until the
// next Step, so a handler may create, destroy, re-pose or switch bodies while walking it; the
// changes apply at once and the later events of the list still read (check IsAlive).
//
// Which pairs report: solid shapes whose layers collide report ContactStarted/Ended for every
// body type combination except static against static; a trigger shape reports Entered/Exited
// against any shape (trigger or solid, any body type) whose layer the trigger matrix allows.
// Destroying a body or disabling a shape ends its pairs silently (no exit event): its owner is
// going away; move it out first (SetPose) when an exit is wanted, it arrives after the next step.
//
// Calls with an id that is not alive do nothing and return defaults.
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <memory>

namespace engine {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;

    // ---- bodies
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);
    bool IsAlive(BodyId body) const;
    int BodyCount() const;

    // Shapes in the order given to CreateBody (AddShape appends).
    std::vector<ShapeId> Shapes(BodyId body) const;
    ShapeId AddShape(BodyId body, const ShapeDesc& shape);
    void SetShapeEnabled(ShapeId shape, bool enabled);
    void SetShapeTrigger(ShapeId shape, bool isTrigger);
    // Moves a shape within its body (a child collider moved by its object or an animation).
    void SetShapePose(ShapeId shape, const Vec3& center, const Quat& rotation);
    BodyId ShapeBody(ShapeId shape) const;
    uint64_t ShapeTag(ShapeId shape) const;
    bool IsShapeTrigger(ShapeId shape) const;

    BodyType Type(BodyId body) const;
    uint64_t Tag(BodyId body) const;
    int Layer(BodyId body) const;
    void SetLayer(BodyId body, int layer);

    // Static bodies and dynamic ones are teleported. Kinematic bodies move there during the next
    // step (they push dynamic bodies with the implied velocity); queries see the new pose at once.
    void SetPose(BodyId body, const Vec3& position, const Quat& rotation);
    Vec3 Position(BodyId body) const;
    Quat Rotation(BodyId body) const;

    // Only between kinematic and dynamic; a static body stays static (warning).
    void SetKinematic(BodyId body, bool kinematic);
    bool IsKinematic(BodyId body) const;

    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    // Drag slows a dynamic body each step: v <- v / (1 + drag * dt).
    void SetDrag(BodyId body, float linearDrag, float angularDrag);
    float LinearDrag(BodyId body) const;
    float AngularDrag(BodyId body) const;

    // Dynamic bodies only (kinematic and static ones report what the last step implied).
    void SetVelocity(BodyId body, const Vec3& velocity);
    Vec3 Velocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, const Vec3& radiansPerSecond);
    Vec3 AngularVelocity(BodyId body) const;
    // Applied during the next step only.
    void AddForce(BodyId body, const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    bool IsSleeping(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool UseGravity(BodyId body) const;

    // ---- layers (default: every layer collides with and may enter triggers of every layer)
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    void SetLayersTrigger(int layerA, int layerB, bool trigger);
    bool LayersTrigger(int layerA, int layerB) const;
    // Row i holds the bit mask of layers that layer i collides with / may trigger; rows are made
    // symmetric (a pair is on when either row says so).
    void SetCollisionMatrix(const std::array<uint32_t, kPhysicsLayerCount>& collide,
                            const std::array<uint32_t, kPhysicsLayerCount>& trigger);

    // ---- simulation
    const std::vector<PhysicsEvent>& Step(float dt);
    const std::vector<PhysicsEvent>& Events() const;
    uint64_t StepCount() const;

    // ---- kinematic character mover
    // Sweeps the body's first enabled solid convex shape along `displacement`, sliding along
    // non-trigger shapes of layers its layer collides with (up to settings().moverIterations
    // sweeps, keeping settings().moverSkinWidth away), then poses the body where it stopped.
    MoveResult Move(BodyId body, const Vec3& displacement);
    // Last Move's applied displacement divided by the step length.
    Vec3 MoverVelocity(BodyId body) const;

    // ---- queries on the current poses. All-hit lists carry one hit per shape, ordered by
    // distance, then shape id. maxDistance < 0 means unlimited.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 bool includeTriggers, RayHit* hit) const;
    std::vector<RayHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   uint32_t layerMask, bool includeTriggers) const;
    // Shapes already overlapping the sphere at the origin come first with distance 0, the
    // negated direction as normal and the origin as point.
    std::vector<RayHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance, uint32_t layerMask, bool includeTriggers) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
