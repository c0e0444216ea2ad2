#pragma once
// ObstacleLookAhead: the forward obstacle sensor of the ridden horse, on the rig's root. Each
// physics step it casts a ray ahead to find the obstacle the horse faces and how far it is,
// turns the guide arrow toward the next obstacle, and keeps where the horse stands in that
// obstacle's jump window. Lives as long as the rig.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

class Obstacle;
class PlayerController;

class ObstacleLookAhead : public engine::Component {
public:
    // Authored.
    float LookAheadDistance = 20.0f;
    uint32_t ObstacleLayer = 0;
    engine::Ref<engine::GameObject> obstacleArrow;
    engine::Ref<PlayerController> playerController;

    // Outputs.
    engine::Ref<Obstacle> FacingObstacle;
    float FacingObstacleDistance = 0.0f;
    engine::Vec3 ObstacleHitPosition{0.0f};
    float JumpPointNormalized = 0.0f;

    // The sensor step (from the physics step).
    void Sense();
    // Where the ray starts: the rig raised by one unit.
    engine::Vec3 Origin() const;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnPhysicsStep() override { Sense(); }
};
