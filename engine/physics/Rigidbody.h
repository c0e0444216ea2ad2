#pragma once
// A body for the colliders of its object and of its children (one compound). Dynamic bodies are
// moved by the solver and their pose is written back to the object after each step; kinematic
// ones follow their object's pose (set by code or by an animation) and push dynamic bodies.
// Added and removed at run time like any component; removing it turns its colliders back into
// static ones. Values set before the stage has built the body are kept and applied when it does.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class FieldArchive;
class PhysicsStage;

class Rigidbody : public Component {
public:
    float mass() const { return m_mass; }
    void SetMass(float mass);
    // Linear and angular drag: v <- v / (1 + drag * dt) each step.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool isKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);

    // Dynamic bodies: read and write. Kinematic ones report what the last step implied.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    // Applied during the next step only.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;

    BodyId bodyId() const { return m_body; }

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsStage;
    PhysicsStage* Stage() const;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
    Vec3 m_pendingVelocity{0.0f};
    Vec3 m_pendingAngularVelocity{0.0f};
    BodyId m_body;
    bool m_registered = false;
};

} // namespace engine
