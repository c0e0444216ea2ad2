#pragma once
// PlayerCollisionBehaviour: on the horse's collision body (layer 14). When the body starts
// touching a loose physics body (a bar), the bar is let go and pushed along the horse's heading,
// harder the faster the horse runs. Lives as long as the rig.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsListener.h"

#include <vector>

class PlayerController;

class PlayerCollisionBehaviour : public engine::Component, public engine::IPhysicsListener {
public:
    // Authored.
    float multiplier = 1.0f;
    float minForce = 1.0f;
    engine::Ref<PlayerController> playerController;

    // The force applied at each of `contactCount` points (zero for no points).
    engine::Vec3 ForcePerPoint(const engine::Vec3& horseForward, float currentSpeed,
                               size_t contactCount) const;

    void VisitFields(engine::FieldArchive& a) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
