/*
 * Keeps a body's settings on the component and passes them on to the world's physics stage.
 * Setters store the value first and then go through Stage(), which may build the solver body on
 * demand, so a value also holds while there is no stage or body. Velocities are read from the
 * solver once a body exists and from the pending copies until then. Enabling registers the
 * component with the stage and disabling unregisters it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/scene/FieldArchive.h"

#include <cmath>

namespace engine {

// Null when the world has no stage. Sync() may fill m_body, so callers test m_body after this
// call, not before it.
PhysicsStage* Rigidbody::Stage() const {
    PhysicsStage* stage = PhysicsStage::Of(world());
    // A body made this frame exists only after the next sync; build it now so reads and writes
    // reach the solver at once (content and callbacks set velocities right after adding one).
    if (stage && m_registered && !m_body) stage->Sync();
    return stage;
}

void Rigidbody::SetMass(float mass) {
    // Negated so that NaN is refused too: NaN > 0 is false.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody: mass must be positive; keeping " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
    if (PhysicsStage* s = Stage()) s->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    // NaN and infinity become 0, and a negative drag is raised to 0: -2 gives 0.
    m_drag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (PhysicsStage* s = Stage()) s->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    m_angularDrag = std::isfinite(angularDrag) ? std::max(angularDrag, 0.0f) : 0.0f;
    if (PhysicsStage* s = Stage()) s->ApplyBodySettings(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // A body not built yet is built kinematic or not from this flag; building it now would rebuild
    // the whole scene's bodies for every obstacle the editor places.
    if (m_registered && !m_body) return;
    if (PhysicsStage* s = Stage()) s->ApplyBodySettings(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    if (PhysicsStage* s = Stage()) s->ApplyBodySettings(*this);
}

Vec3 Rigidbody::velocity() const {
    PhysicsStage* s = Stage();
    return s && m_body ? s->server().Velocity(m_body) : m_pendingVelocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    m_pendingVelocity = v;
    if (PhysicsStage* s = Stage(); s && m_body) s->server().SetVelocity(m_body, v);
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsStage* s = Stage();
    return s && m_body ? s->server().AngularVelocity(m_body) : m_pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    m_pendingAngularVelocity = w;
    if (PhysicsStage* s = Stage(); s && m_body) s->server().SetAngularVelocity(m_body, w);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Forces have no pending copy, unlike velocities: without a stage and a body the call does
    // nothing.
    if (PhysicsStage* s = Stage(); s && m_body) s->server().AddForce(m_body, force, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (PhysicsStage* s = Stage(); s && m_body)
        s->server().AddForceAtPosition(m_body, force, worldPoint, mode);
}

bool Rigidbody::IsSleeping() const {
    PhysicsStage* s = Stage();
    return s && m_body && s->server().IsSleeping(m_body);
}

void Rigidbody::VisitFields(FieldArchive& a) {
    a("mass", m_mass);
    a("drag", m_drag);
    a("angularDrag", m_angularDrag);
    a("isKinematic", m_isKinematic);
    a("useGravity", m_useGravity);
    // Reading writes the fields directly and bypasses SetMass, so the mass is checked again here
    // before the stage sees it.
    if (a.reading()) {
        if (!(m_mass > 0.0f) || !std::isfinite(m_mass)) {
            a.Error("mass", "must be positive; using 1");
            m_mass = 1.0f;
        }
        // Asks the stage directly instead of through Stage(), so loading fields does not force a
        // sync.
        if (m_registered)
            if (PhysicsStage* s = PhysicsStage::Of(world())) s->ApplyBodySettings(*this);
    }
}

void Rigidbody::OnEnabled() {
    if (PhysicsStage* s = PhysicsStage::Of(world())) s->Register(*this);
}

void Rigidbody::OnDisabled() {
    if (PhysicsStage* s = PhysicsStage::Of(world())) s->Unregister(*this);
}

} // namespace engine
