/*
 * Pushes loose physics bodies away when the horse's collision body runs into them.
 * OnCollisionEnter takes heading and speed from the PlayerController, and ForcePerPoint splits one
 * total force evenly over the contact points.
 */
#include "game/riding/horse/PlayerCollisionBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldArchive.h"
#include "game/riding/horse/PlayerController.h"

#include <algorithm>
#include <limits>

void PlayerCollisionBehaviour::VisitFields(engine::FieldArchive& a) {
    a("multiplier", multiplier);
    a("minForce", minForce);
    a("playerController", playerController);
}

engine::Vec3 PlayerCollisionBehaviour::ForcePerPoint(const engine::Vec3& horseForward, float currentSpeed,
                                                     size_t contactCount) const {
    if (contactCount == 0) return engine::Vec3(0.0f);
    // The speed is raised to at least minForce, so a slow touch still pushes. With multiplier 1,
    // minForce 1, speed 0.5 and 4 contacts, each point gets 1 / 4 = 0.25 along the heading.
    const float speed = std::clamp(currentSpeed, minForce, std::numeric_limits<float>::max());
    return horseForward * multiplier * speed / static_cast<float>(contactCount);
}

void PlayerCollisionBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = collision.rigidbody;
    if (!body) return; // scenery: nothing to push
    const PlayerController* horse = playerController.get();
    if (!horse) horse = GetComponentInParent<PlayerController>(true);
    const engine::Vec3 forward = horse ? horse->transform().forward() : transform().forward();
    const float speed = horse ? horse->CurrentSpeed : 0.0f;
    // Must come before the forces, because a kinematic body does not respond to them.
    body->SetKinematic(false);
    const engine::Vec3 force = ForcePerPoint(forward, speed, collision.contacts.size());
    for (const engine::ContactPoint& contact : collision.contacts)
        body->AddForceAtPosition(force, contact.point);
}
