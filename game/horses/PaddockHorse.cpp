/*
 * Moves a horse between idling, walking and turning on the spot by blending a stored start pose
 * towards a stored target pose. MoveTo and Rotate fill the poses and durations, Step advances them
 * frame by frame, and both moves end in StartRandIdle; from idle, OnIdleDone asks ChooseNextAction
 * what comes next. curData is the working pose, which is then written to the transform. Init or
 * SetToTarget has to run before any move, since they set curData, the paddock and accWayAbs.
 */
#include "game/horses/PaddockHorse.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "game/horses/Horse.h"
#include "game/horses/Paddock.h"

#include <cmath>

void RotationInfo::VisitFields(engine::FieldArchive& a) {
    a("rotateSpeed", rotateSpeed);
    a("directionSpeedIn", directionSpeedIn);
    a("directionSpeedOut", directionSpeedOut);
    a("directionMax", directionMax);
}

namespace {

// Eases from 0 to 1 with zero slope at both ends: 0 gives 0, 0.5 gives 0.5 and 1 gives 1. It does
// not clamp, so t has to stay within 0 to 1.
float Smootherstep(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

Horse* PaddockHorse::horseComp() const {
    if (Horse* h = horse.get()) return h;
    return GetComponentInChildren<Horse>(true);
}

// An animator without a controller counts as none, which also leaves the end of an idle to the
// timer in Step.
engine::Animator* PaddockHorse::Anim() const {
    engine::Animator* a = GetComponent<engine::Animator>();
    return a && a->hasController() ? a : nullptr;
}

void PaddockHorse::SetAnimInt(const char* name, int value) {
    if (engine::Animator* a = Anim()) a->SetInt(name, value);
}

void PaddockHorse::OnStarted() {
    Init();
}

void PaddockHorse::Init() {
    if (initialized) return;
    initialized = true;
    curData.Extract(transform());
    moveDuration = -1.0f;
    // Distance covered while speeding up, at half of full speed on average: 0.5 s at speed 1 gives
    // 0.25. Only this method and SetToTarget work it out, so later changes to moveSpeed or
    // accelerationDuration do not reach it.
    accWayAbs = accelerationDuration * 0.5f * moveSpeed;
    if (!paddock) paddock = Paddock::instance();
    ChooseNextAction(false);
}

float PaddockHorse::GetPowDistance(const engine::Vec3& p) const {
    const engine::Vec2 d{p.x - curData.pos.x, p.z - curData.pos.z};
    return glm::dot(d, d);
}

float PaddockHorse::DistanceToOccupied(const engine::Vec3& p) const {
    float d = std::sqrt(GetPowDistance(p));
    if (state == State::move)
        d = std::fmin(d, glm::length(engine::Vec2{p.x - targetData.pos.x, p.z - targetData.pos.z}));
    return d;
}

void PaddockHorse::ChooseNextAction(bool /*arrived*/) {
    if (paddock) {
        engine::Random& rnd = paddock->Rand();
        const int a = rnd.Range(0, 20);
        // The draw is 0 to 19 and the counter grows with each idle, so a walk gets likelier: a
        // counter of 3 passes for draws 0 to 3, one time in five, and from 19 on it passes for
        // every draw.
        if (actionCounter >= a) {
            const engine::Vec3 point = paddock->GetRandPosition(curData.pos, horseComp(), false, false);
            // The fallback point of a crowded paddock is walked to only when it lies inside.
            const bool reachable = paddock->IsInside(point) || !paddock->IsInside(curData.pos);
            if (reachable && !paddock->CheckCollision(*this, point - curData.pos, collisionRange)) {
                actionCounter = 0;
                MoveTo(point);
                return;
            }
            if (state != State::idle) return; // the collision made this horse turn
        }
    }
    StartRandIdle();
}

void PaddockHorse::StartRandIdle() {
    engine::Random& rnd = paddock ? paddock->Rand() : engine::Random::Default();
    const int r = rnd.RangeInclusive(1, 9);
    // Of nine equal draws, 1 gives animation 2, 2 to 4 give animation 3, and 5 to 9 give animation
    // 1.
    idleAni = r == 1 ? 2 : (r <= 4 ? 3 : 1);
    SetAnimInt("idleAni", idleAni);
    SetAnimInt("move", 0);
    state = State::idle;
    m_idleTime = 0.0f;
    ++actionCounter;
}

// The state check drops a report that arrives after a walk or turn has begun, which would
// otherwise cut that move short.
void PaddockHorse::OnIdleDone() {
    if (state == State::idle) ChooseNextAction(false);
}

void PaddockHorse::MoveTo(const engine::Vec3& target) {
    moveRot = MoveData::CalculateAngle(curData.pos, target);
    startData = curData;
    targetData = MoveData(target, moveRot, true);
    rotationDuration = rotationInfoWalk.rotateSpeed > 0.0f
                           ? curData.DiffAngle(moveRot) / rotationInfoWalk.rotateSpeed
                           : 0.0f;
    const float distance = glm::length(target - startData.pos);
    state = State::move;
    moveDuration = moveSpeed > 0.0f ? distance / moveSpeed : 0.0f;
    // Speeding up covers only half of what full speed would, so the walk takes half the ramp
    // longer: a distance of 4 at speed 1 with a 0.5 s ramp takes 4.25 s.
    moveDurationSmooth = moveDuration + 0.5f * accelerationDuration;
    // A walk of no length has already arrived (and must not divide by zero).
    accWayRel = distance > 1e-6f ? accWayAbs / distance : 1.0f;
    if (distance <= 1e-6f) moveDurationSmooth = 0.0f;
    moveTime = rotateTime = 0.0f;
    // Step blends angles as plain numbers with no wrap at 360, so 350 to 10 would sweep back
    // through 340 degrees. The angles therefore pass through here first, once the durations are
    // known and before the turn direction is taken from them.
    MoveData::OptimizeMoveAngles(startData, targetData, moveRot, moveDuration, rotationDuration);
    turnTargetValue = MoveData::GetTurnDirection(startData.rot, moveRot);
    SetAnimInt("move", 1);
}

// Turns in place by using the current position as both start and target. With a duration of zero,
// Step finishes the turn on its next call and never divides by it.
void PaddockHorse::Rotate(float targetRot) {
    startData = curData;
    targetData = MoveData(curData.pos, targetRot, true);
    moveRot = targetRot;
    rotationDuration = rotationInfoStand.rotateSpeed > 0.0f
                           ? startData.DiffAngle(targetRot) / rotationInfoStand.rotateSpeed
                           : 0.0f;
    state = State::targetRotation;
    moveDuration = moveDurationSmooth = rotationDuration;
    moveTime = rotateTime = 0.0f;
    MoveData::OptimizeMoveAngles(startData, targetData, moveRot, 0.0f, rotationDuration);
    turnTargetValue = MoveData::GetTurnDirection(startData.rot, targetData.rot);
    SetAnimInt("move", 1);
}

void PaddockHorse::SetToTarget(const engine::Vec3& target, float rotation) {
    if (!initialized) {
        // Init would choose an action of its own; here the caller decides the pose first.
        initialized = true;
        accWayAbs = accelerationDuration * 0.5f * moveSpeed;
        if (!paddock) paddock = Paddock::instance();
    }
    startData = targetData = curData = MoveData(target, MoveData::LimitAngle(rotation), true);
    lastPos = target;
    curData.Apply(transform());
    moveDuration = rotationDuration = -1.0f;
    SetAnimInt("move", 0);
    turnTargetValue = 0.0f;
    StartRandIdle();
}

void PaddockHorse::OnCollision(PaddockHorse& other, PaddockHorse& initiator) {
    if (state != State::move) return;
    bool react = &initiator == this;
    if (!react) {
        engine::Random& rnd = paddock ? paddock->Rand() : engine::Random::Default();
        // The draw is 0, 1 or 2, so a walking horse that did not start the collision reacts two
        // times in three.
        react = rnd.Range(0, 3) != 0;
    }
    if (!react) return;
    Rotate(MoveData::CalculateAngle(curData.pos, other.GetPosition()));
    // The idle that follows the turn raises this to 1, so the next decision has only two chances
    // in twenty of a walk.
    actionCounter = 0;
}

void PaddockHorse::ApplyTransform() {
    transform().SetPosition(curData.pos);
    transform().SetEulerAngles({0.0f, curData.rot, 0.0f});
}

void PaddockHorse::OnFrame() {
    Step(time().deltaTime());
}

void PaddockHorse::Step(float dt) {
    if (turnCurrentValue != turnTargetValue) {
        turnCurrentValue = engine::MoveTowards(turnCurrentValue, turnTargetValue, 2.0f * dt);
        if (engine::Animator* a = Anim()) a->SetFloat("Turn", turnCurrentValue);
    }
    switch (state) {
    case State::targetRotation:
        rotateTime += dt;
        if (rotateTime < rotationDuration) {
            curData.rot = startData.rot +
                          engine::Clamp01(rotateTime / rotationDuration) * (targetData.rot - startData.rot);
            ApplyTransform();
        } else {
            curData.rot = moveRot;
            ApplyTransform();
            SetToTarget(curData.pos, moveRot);
        }
        break;
    case State::move: {
        moveTime += dt;
        if (moveTime >= moveDurationSmooth) {
            moveDuration = moveDurationSmooth = -1.0f;
            curData.pos = targetData.pos;
            curData.rot = MoveData::LimitAngle(moveRot);
            turnTargetValue = 0.0f;
            ApplyTransform();
            SetAnimInt("move", 0);
            StartRandIdle();
            break;
        }
        float w;
        // The ramp covers accWayRel of the way and the linear part the rest: over a distance of 4
        // that is 0.25 in the first 0.5 s, then 3.75 in 3.75 s. A walk shorter than the ramp ends
        // before the linear branch is reached, so the divisor there stays above zero.
        if (moveTime <= accelerationDuration && accelerationDuration > 0.0f)
            w = accWayRel * Smootherstep(moveTime / accelerationDuration);
        else
            w = accWayRel + (1.0f - accWayRel) * (moveTime - accelerationDuration) /
                                (moveDurationSmooth - accelerationDuration);
        lastPos = curData.pos;
        // On a very short walk accWayRel exceeds 1 (0.25 over 0.1 is 2.5), and the clamp keeps the
        // horse from passing its target.
        curData.pos = startData.pos + engine::Clamp01(w) * (targetData.pos - startData.pos);
        // This branch also takes a rotationDuration of zero, which the division below could not.
        if (moveTime >= rotationDuration) {
            curData.rot = moveRot;
            turnTargetValue = 0.0f;
        } else {
            curData.rot =
                startData.rot + engine::Clamp01(moveTime / rotationDuration) * (moveRot - startData.rot);
        }
        // On a collision the transform is not written this frame. curData already holds the step,
        // so the next write catches up.
        if (paddock && paddock->CheckCollision(*this, GetDirection(), collisionRange)) break;
        ApplyTransform();
        break;
    }
    case State::idle:
        // Without an idle animation to say it is over, the idle ends after a fixed time.
        if (!Anim()) {
            m_idleTime += dt;
            if (m_idleTime >= idleFallbackDuration) OnIdleDone();
        }
        break;
    }
}

void PaddockHorse::VisitFields(engine::FieldArchive& a) {
    a("horse", horse);
    a("collisionRange", collisionRange);
    a("moveSpeed", moveSpeed);
    a("accelerationDuration", accelerationDuration);
    a("rotationInfoWalk", rotationInfoWalk);
    a("rotationInfoStand", rotationInfoStand);
    a("idleFallbackDuration", idleFallbackDuration);
}
