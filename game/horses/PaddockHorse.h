#pragma once
// PaddockHorse: the wandering of one paddock horse. It idles (a random idle animation whose end
// the animation reports through HorseAnimEvents), now and then walks to a random free spot of
// the paddock (smooth start, turning while it walks), turns on the spot, and stops to face a
// horse it is about to bump into. Sits on the paddock horse object created by the paddock.
#include "game/horses/MoveData.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

class Horse;
class Paddock;

namespace engine {
class Animator;
}

struct RotationInfo {
    float rotateSpeed = 180.0f;
    float directionSpeedIn = 0.0f, directionSpeedOut = 0.0f, directionMax = 0.0f;
    void VisitFields(engine::FieldArchive& a);
};

class PaddockHorse : public engine::Component {
public:
    enum class State : int32_t { idle = 0, move = 1, targetRotation = 2 };

    engine::Ref<Horse> horse;
    float collisionRange = 2.0f;
    float moveSpeed = 1.0f;
    float accelerationDuration = 0.5f;
    RotationInfo rotationInfoWalk;
    RotationInfo rotationInfoStand{120.0f};
    // Seconds an idle lasts when the model has no animation to report its end.
    float idleFallbackDuration = 4.0f;

    MoveData startData, targetData, curData;
    engine::Vec3 lastPos{0.0f};
    float rotationDuration = -1.0f, moveRot = 0.0f, moveDuration = -1.0f, moveDurationSmooth = -1.0f;
    float moveTime = 0.0f, rotateTime = 0.0f;
    bool initialized = false;
    int32_t actionCounter = 0;
    float accWayAbs = 0.0f, accWayRel = 0.0f;
    float turnTargetValue = 0.0f, turnCurrentValue = 0.0f;
    State state = State::idle;
    int32_t idleAni = 1;
    Paddock* paddock = nullptr;

    void Init();
    void ChooseNextAction(bool arrived);
    void MoveTo(const engine::Vec3& target);
    void Rotate(float targetRot);
    void SetToTarget(const engine::Vec3& target, float rotation);
    void StartRandIdle();
    void OnIdleDone();
    void OnCollision(PaddockHorse& other, PaddockHorse& initiator);
    engine::Vec3 GetDirection() const { return targetData.pos - startData.pos; }
    engine::Vec3 GetPosition() const { return curData.pos; }
    float GetPowDistance(const engine::Vec3& p) const;
    // Ground distance from `p` to where this horse stands or, while walking, is heading.
    float DistanceToOccupied(const engine::Vec3& p) const;
    Horse* horseComp() const;
    // One frame of movement; the frame hook calls it with the game's delta time.
    void Step(float dt);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    engine::Animator* Anim() const;
    void SetAnimInt(const char* name, int value);
    void ApplyTransform();
    float m_idleTime = 0.0f;
};
