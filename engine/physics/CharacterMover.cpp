/*
 * Moves a capsule character by asking the physics server to sweep it, then copies the outcome back
 * to the object. Move syncs the scene first, writes the reached position to the transform, marks
 * that pose as known to the stage, and only then reports the hits, so listeners see the character
 * at its final place.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/scene/FieldArchive.h"

#include <cmath>

namespace engine {

void CharacterMover::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

void CharacterMover::SetHeight(float height) {
    m_height = height;
    MarkShapeChanged();
}

void CharacterMover::DescribeShape(ShapeDesc& desc) const {
    desc.kind = ShapeKind::Capsule;
    desc.radius = std::isfinite(m_radius) && m_radius > 0.0f ? m_radius : 0.5f;
    // The height covers both caps, so it cannot be less than twice the radius: radius 1.5 with
    // height 2 gives 3, which is a sphere.
    desc.height = std::max(std::isfinite(m_height) ? m_height : 2.0f, 2.0f * desc.radius);
    desc.axis = 1;
}

void CharacterMover::VisitFields(FieldArchive& a) {
    Collider::VisitFields(a);
    a("radius", m_radius);
    a("height", m_height);
}

CharacterMoveResult CharacterMover::Move(const Vec3& displacement) {
    CharacterMoveResult result;
    if (!isActiveAndEnabled()) {
        Log::Warning("CharacterMover: '" + gameObject().name() + "' is not active; Move ignored");
        return result;
    }
    PhysicsStage* stage = PhysicsStage::Of(world());
    if (!stage) {
        Log::Warning("CharacterMover: no physics stage; Move ignored");
        return result;
    }
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) {
        Log::Warning("CharacterMover: '" + gameObject().name() +
                     "': displacement is not finite; Move ignored");
        return result;
    }
    // Builds the mover's body if it was enabled since the last step, and pushes any scene moves,
    // so the sweep starts from the current pose.
    stage->Sync();
    // There is no body when Reconcile left this mover out, for example beside a Rigidbody on the
    // same object.
    if (!bodyId()) return result;
    PhysicsWorld& server = stage->server();
    const MoveResult moved = server.Move(bodyId(), displacement);
    transform().SetPosition(server.Position(bodyId()));
    // Without this the next SyncPoses would take the position just written for a scene move and
    // set the body's pose again.
    stage->AcceptServerPose(gameObject());
    m_velocity = moved.velocity;
    m_grounded = moved.grounded;
    result.moved = moved.moved;
    result.grounded = moved.grounded;
    result.hitCount = static_cast<int>(moved.hits.size());

    const float length = glm::length(displacement);
    const Handle self = handle();
    for (const MoverHit& h : moved.hits) {
        // A listener may destroy this mover. The handle is resolved first because isDestroyed()
        // reads the object itself.
        if (!Object::Resolve(self) || isDestroyed()) break;
        CharacterMoverHit hit;
        hit.mover = this;
        hit.collider = stage->ColliderOf(h.shape);
        // Hits with no live collider are not reported, though hitCount still includes them.
        if (!hit.collider) continue;
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.moveDirection;
        hit.moveLength = length;
        for (IPhysicsListener* l : gameObject().GetComponents<IPhysicsListener>()) {
            auto* c = dynamic_cast<Component*>(l);
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            l->OnCharacterMoverHit(hit);
        }
    }
    return result;
}

} // namespace engine
