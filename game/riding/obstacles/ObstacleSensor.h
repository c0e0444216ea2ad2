#pragma once
// ObstacleSensor: on the horse's trigger volume. Passing through an obstacle's jump volume hands
// that obstacle to the course manager, which decides whether it counts. Lives with the horse rig.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"

class ObstacleSensor : public engine::Component, public engine::IPhysicsListener {
public:
    // The sensor volume started touching `other` (any collider; only obstacles matter).
    void OnSensorEntered(engine::GameObject& other);
    void OnTriggerEnter(engine::Collider& other) override;
};
