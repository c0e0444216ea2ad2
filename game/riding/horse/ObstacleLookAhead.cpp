/*
 * Senses the obstacle ahead of the horse and publishes the result in public fields that
 * PlayerController reads for steering, jumping and the jump indicator. Each physics step runs
 * Sense, which casts the ray, aims the guide arrow, then updates the jump window position. That
 * last part compares the ray's obstacle with the course's next one, so it has to come after both
 * are known.
 */
#include "game/riding/horse/ObstacleLookAhead.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/physics/PhysicsLink.h"
#include "game/riding/horse/CourseBridge.h"
#include "game/riding/horse/HorseAnimator.h"
#include "game/riding/horse/PlayerController.h"

void ObstacleLookAhead::VisitFields(engine::FieldArchive& a) {
    a("LookAheadDistance", LookAheadDistance);
    a("ObstacleLayer", ObstacleLayer);
    a("obstacleArrow", obstacleArrow);
    a("playerController", playerController);
}

engine::Vec3 ObstacleLookAhead::Origin() const {
    return transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f);
}

void ObstacleLookAhead::Sense() {
    // 1-2. What the horse faces.
    const engine::Vec3 origin = Origin();
    // Cleared on each step, so 0 means no obstacle was hit. ObstacleHitPosition is not cleared and
    // keeps the last hit.
    FacingObstacleDistance = 0.0f;
    PhysicsLink::Hit hit;
    if (PhysicsLink::Raycast(gameObject(), origin, transform().forward(), LookAheadDistance, ObstacleLayer,
                             true, hit)) {
        // The collider may sit on a child of the obstacle, so the parents are searched. A hit on
        // something that is no obstacle also clears FacingObstacle.
        Obstacle* obstacle = hit.object ? hit.object->GetComponentInParent<Obstacle>() : nullptr;
        FacingObstacle = obstacle;
        if (obstacle) {
            ObstacleHitPosition = hit.point;
            FacingObstacleDistance = glm::length(hit.point - origin);
        }
    } else {
        FacingObstacle = nullptr;
    }

    // 3. The guide arrow points at the next obstacle.
    Obstacle* next = nullptr;
    if (ObstacleCourseManager* manager = ObstacleCourseManager::instance) {
        next = manager->NextObstacle();
        if (engine::GameObject* arrow = obstacleArrow.get()) {
            if (next) {
                if (!arrow->activeSelf()) arrow->SetActive(true);
                engine::Vec3 toNext = next->transform().position() - arrow->transform().position();
                toNext.y = 0.0f;
                // With the arrow straight above or below the obstacle the flattened vector has
                // almost no length and cannot be normalised, so the arrow keeps its rotation.
                if (glm::dot(toNext, toNext) > engine::kNormalizeEpsilon * engine::kNormalizeEpsilon)
                    arrow->transform().SetRotation(engine::LookRotation(glm::normalize(toNext), engine::kUp));
            } else if (arrow->activeSelf()) {
                arrow->SetActive(false);
            }
        }
    }

    // 4. Where in the next obstacle's window the horse stands; frozen while airborne.
    Obstacle* facing = FacingObstacle.get();
    // A horse facing some other obstacle keeps the last JumpPointNormalized, which StartJump later
    // turns into a playback speed.
    if (facing && facing == next) {
        const PlayerController* controller = playerController.get();
        const HorseAnimator* animator = controller ? controller->HAnimator() : nullptr;
        // Without an animator the horse counts as landed, so the value keeps updating.
        const bool landed = !animator || animator->IsLanded;
        const bool inJump = animator && animator->IsInJumpAnimation();
        if (landed || !inJump)
            JumpPointNormalized = facing->jumpData.JumpPointFraction(FacingObstacleDistance);
    }
}
