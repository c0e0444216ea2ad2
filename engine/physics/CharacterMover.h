#pragma once
// A kinematic character: an upright capsule with its own kinematic body that moves only through
// Move(). Move sweeps the capsule along the displacement, sliding along the solid colliders of
// layers its object's layer collides with (never triggers), places the object where it stopped
// and reports every hit to the IPhysicsListener components of its object during the call. The
// heading is the object's rotation; rotating the object turns the capsule. Call Move from
// physics-step hooks: its velocity is the last displacement divided by the fixed step.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"

namespace engine {

struct CharacterMoveResult {
    Vec3 moved{0.0f};
    bool grounded = false;
    int hitCount = 0;
};

class CharacterMover : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);

    CharacterMoveResult Move(const Vec3& displacement);
    // Last Move's applied displacement divided by the fixed step.
    Vec3 velocity() const { return m_velocity; }
    bool isGrounded() const { return m_grounded; }

    void VisitFields(FieldArchive& a) override;
    void DescribeShape(ShapeDesc& desc) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Vec3 m_velocity{0.0f};
    bool m_grounded = false;
};

} // namespace engine
