/*
 * Walks a subtree to switch its bodies between held and moving, and brings a single piece to a
 * known physical state.
 */
#include "game/core/physics/PhysicsBodies.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void PhysicsBodies::SetAllKinematic(engine::GameObject& root, bool kinematic) {
    for (engine::Rigidbody* body : root.GetComponentsInChildren<engine::Rigidbody>(true))
        body->SetKinematic(kinematic);
}

void PhysicsBodies::PreparePiece(engine::GameObject& piece, bool kinematic) {
    engine::Rigidbody* body = piece.GetComponent<engine::Rigidbody>();
    if (!body) body = &piece.AddComponent<engine::Rigidbody>();
    // A reused body may still be moving, so its motion is cleared here along with its other
    // settings.
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
    body->SetKinematic(kinematic);
    body->SetMass(1.0f);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.05f);
}
