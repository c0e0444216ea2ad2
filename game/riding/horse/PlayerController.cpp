/*
 * Moves the ridden horse and carries it through jumps. Initialize must run first: it collects the
 * sensor, animator and mover, and until then physics steps do nothing. Each Step then turns input
 * into a heading and a speed factor, may start a jump at the obstacle the sensor faces, and moves
 * the body. During a jump the speed comes from four easers instead of the input. CurrentSpeed
 * links the parts: Step sets it, wall hits reduce it, and the course end routine waits for it to
 * reach zero.
 */
#include "game/riding/horse/PlayerController.h"

#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/CamOptions.h"
#include "game/cameras/PlayerCamera.h"
#include "game/riding/horse/AnimatorLink.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/CourseBridge.h"
#include "game/riding/horse/HorseAnimator.h"
#include "game/riding/horse/HorseFootEffects.h"
#include "game/riding/horse/ObstacleLookAhead.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGroundPull = 1.0f; // units per second downward, keeps the horse on the ground
// Jump playback speeds below this fall back to 1, which also keeps the time factor 1 / s in
// StartJump at 100 or less.
constexpr float kMinPlaybackSpeed = 0.01f;
// A turn input above this is the rider steering: the horse leaves finding its way to them.
constexpr float kRiderSteers = 0.05f;
// Speed factor below which a horse counts as standing.
constexpr float kStanding = 0.05f;

// Null when there is no course manager or the manager has no next obstacle; callers must handle
// both.
Obstacle* NextObstacle() {
    ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    return manager ? manager->NextObstacle() : nullptr;
}

// True fades the indicator out, false brings it in.
void IndicatorFade(bool fading) {
    JumpIndicator::SetFade(fading);
}

// The cast carries the bare number across, so JumpQuality and JumpIndicatorValidity must keep
// matching values.
void IndicatorValue(float value, JumpQuality quality) {
    JumpIndicator::SetValue(value, static_cast<JumpIndicatorValidity>(quality));
}

} // namespace

PlayerController::PlayerController() = default;

// This and the next two getters return null until Initialize has run, and afterwards too if the
// rig has no such component or no controller was given.
ObstacleLookAhead* PlayerController::ObstacleSensor() const {
    return m_sensor.get();
}
HorseAnimator* PlayerController::HAnimator() const {
    return m_animator.get();
}
Controller* PlayerController::InputController() const {
    return m_controller.get();
}

// The strings name the fields in the archive, the spelling "Decelaration" included.
// standStillFindWay is not visited, so it keeps its default unless code sets it.
void PlayerController::VisitFields(engine::FieldArchive& a) {
    a("MovementSpeed", MovementSpeed);
    a("TurningSpeed", TurningSpeed);
    a("MovementAcceleration", MovementAcceleration);
    a("MovementDecelaration", MovementDecelaration);
    a("autoHeadingStrength", autoHeadingStrength);
    a("autoHeadingDistanceBegin", autoHeadingDistanceBegin);
    a("autoHeadingDistanceEnd", autoHeadingDistanceEnd);
    a("obstacleTrackDistanceSqr", obstacleTrackDistanceSqr);
    a("obstacleTrackAngle", obstacleTrackAngle);
    a("jumpEndSpeed", jumpEndSpeed);
    a("jumpEndSpeedTime", jumpEndSpeedTime);
    a("jumpUncertainty", jumpUncertainty);
    a("preJumpEasing", preJumpEasing);
    a("airJumpEasing", airJumpEasing);
    a("landJumpEasing", landJumpEasing);
    a("jumpEndEasing", jumpEndEasing);
    a("TurnAmountDecelarationRelation", TurnAmountDecelarationRelation);
    a("CollisionDeceleration", CollisionDeceleration);
    a("FrictionWalls", FrictionWalls);
    a("CamOptions", CamOptions);
    a("cameraAnimator", cameraAnimator);
    a("outfit", outfit);
    a("feet", feet);
}

void PlayerController::OnCreated() {}

// Prepares the horse for a run and forgets an earlier search for the way. CurrentSpeed and an
// active control override are left as they are.
void PlayerController::Initialize(Controller* controller, engine::GameObject* hoofParticles) {
    if (controller) controller->BrakeInputs = 0;
    for (const auto& foot : feet)
        if (HorseFootEffects* f = foot.get()) f->Initialize(hoofParticles);
    // The easers are rebuilt here because their member initialisers run before VisitFields can
    // deliver the authored easing types.
    preJumpSpeedEaser = FloatEaser(preJumpEasing);
    jumpSpeedEaser = FloatEaser(airJumpEasing);
    landJumpSpeedEaser = FloatEaser(landJumpEasing);
    jumpEndSpeedEaser = FloatEaser(jumpEndEasing);
    m_sensor = GetComponent<ObstacleLookAhead>();
    m_animator = GetComponentInChildren<HorseAnimator>(true);
    m_mover = GetComponent<engine::CharacterMover>();
    m_controller = controller;
    m_findingWay = false;
    m_standingFor = 0.0f;
    m_initialized = true;
    SetEnabled(true);
}

// Replaces the rider's move, turn and jump in each following step until DisableControlOverride is
// called.
void PlayerController::SetControlOverride(float move, float turn, bool jump) {
    moveOverride = move;
    turnOverride = turn;
    jumpOverride = jump;
    overrideControl = true;
}

void PlayerController::DisableControlOverride() {
    overrideControl = false;
}

int32_t PlayerController::BrakeInputs() const {
    const Controller* c = m_controller.get();
    return c ? c->BrakeInputs : 0;
}

void PlayerController::OnPhysicsStep() {
    if (m_initialized) Step(time().deltaTime());
}

void PlayerController::Step(float dt) {
    // Cleared first, so JumpStartedLastStep speaks of this step only.
    m_jumpStarted = false;
    HorseAnimator* animator = m_animator.get();
    ObstacleLookAhead* sensor = m_sensor.get();
    Controller* controller = m_controller.get();

    // 1. Input.
    isInJumpAnimation = animator && animator->IsInJumpAnimation();
    // Called before the override is looked at, so the controller's request is consumed on
    // overridden steps too.
    bool jumpRequest = controller ? controller->ConsumeJump() : false;
    float move = 0.0f;
    float turn = 0.0f;
    if (overrideControl) {
        move = moveOverride;
        turn = turnOverride;
        jumpRequest = jumpOverride;
    } else if (controller) {
        move = controller->Move;
        turn = controller->Turn;
    }

    // 2. Approach geometry against the next obstacle.
    Obstacle* next = NextObstacle();
    const JumpData* nextJump = next ? &next->jumpData : nullptr;
    if (next) {
        ApproachTuning tuning{autoHeadingDistanceBegin, autoHeadingDistanceEnd, obstacleTrackDistanceSqr,
                              obstacleTrackAngle, jumpUncertainty};
        const engine::Transform& o = next->transform();
        m_approach = HorseMotion::ComputeApproach(tuning, transform().position(), transform().forward(),
                                                  o.position(), o.forward(), *nextJump);
    } else {
        // With no next obstacle the old approach must not linger, since the steps below and
        // LastApproach read it.
        m_approach = ApproachGeometry{};
    }

    // 2b. A lost horse turns back toward the next obstacle by itself (a child must never be stuck
    // in a corner), while the rider does not steer.
    const bool landed = animator ? animator->IsLanded : true;
    // Once lost, the horse keeps finding its way from one obstacle to the next until it runs
    // straight on an approach or the rider steers again.
    if (!overrideControl && next && !isInJumpAnimation) {
        // A horse held still by the brake (negative move) is not lost, so its timer stays at 0.
        // With the default 0.6 and steps of 0.02 s, the search begins after about 30 standing
        // steps.
        const bool standing = CurrentSpeed < kStanding && move >= 0.0f;
        m_standingFor = standing ? m_standingFor + dt : 0.0f;
        if (m_standingFor > standStillFindWay) m_findingWay = true;
        if (std::fabs(turn) > kRiderSteers) {
            m_findingWay = false;
        } else if (m_findingWay && landed) {
            // Reached only while the rider's turn is within kRiderSteers, so replacing turn below
            // overrides no real steering.
            const engine::Transform& o = next->transform();
            const float wayTurn = HorseMotion::WayBackTurn(transform().position(), transform().forward(),
                                                           o.position(), o.forward());
            // The search ends only when the ray hits the next obstacle, the jump area is valid and
            // little turning is left. Dropping one of these could hand the horse back while it
            // still points past the jump.
            const bool onApproach = sensor && sensor->FacingObstacle.get() == next &&
                                    m_approach.insideValidJumpArea && std::fabs(wayTurn) < 0.15f;
            if (onApproach)
                m_findingWay = false;
            else
                turn = wayTurn;
        }
    } else {
        m_standingFor = 0.0f;
    }

    // 3. Turning, only on the ground.
    if (landed) {
        // A rate per second: turn 0.5 with TurningSpeed 60 gives 30, which is 0.6 for a step of
        // 0.02 s. The pull toward the approach line is added only while the horse moves, so a
        // standing horse does not swivel by itself.
        float rate = turn * TurningSpeed;
        if (next && sensor && sensor->FacingObstacle.get() == next && m_approach.facing &&
            CurrentSpeed > engine::kEpsilon)
            rate += HorseMotion::HeadingPull(m_approach, turn, autoHeadingStrength);
        // A NaN written into the rotation would spread to the heading and position, so such a step
        // does not turn.
        if (std::isfinite(rate)) transform().Rotate(engine::Vec3(0.0f, rate * dt, 0.0f));
    }

    // 4. Jump indicator.
    UpdateJumpIndicator(next != nullptr, m_approach.insideValidJumpArea, nextJump, m_approach.uncertainty);

    // 5. Speed by input, outside jumps.
    float turnLimit = TurnAmountDecelarationRelation.Evaluate(std::fabs(turn));
    // The limit goes into the speed here and in SampleJumpSpeed, and a NaN in CurrentSpeed would
    // carry over into later steps.
    if (!std::isfinite(turnLimit)) turnLimit = 0.0f;
    // The flag still holds the animator's answer from the start of the step. On the step that
    // starts a jump this block therefore runs first, and the first easer begins at the speed it
    // sets.
    if (!isInJumpAnimation) {
        const bool pull = nextJump && HorseMotion::ApproachPullActive(m_approach, *nextJump);
        // StepSpeed reports through this whether the horse brakes, and the animator is told only
        // outside jumps.
        bool braking = false;
        CurrentSpeed = HorseMotion::StepSpeed(CurrentSpeed, move, turnLimit, pull,
                                              nextJump ? nextJump->preJumpAutoSpeed : 0.0f,
                                              {MovementAcceleration, MovementDecelaration}, dt, braking);
        if (animator) animator->SetBrake(braking);
    }

    // 6. Jump start: any obstacle the sensor faces, not only the next one.
    if (jumpRequest && landed && sensor)
        if (Obstacle* facing = sensor->FacingObstacle.get()) StartJump(*facing);

    // 7. Speed through a jump.
    if (isInJumpAnimation) CurrentSpeed = SampleJumpSpeed(turnLimit);

    // 8. Move.
    const engine::Vec3 heading = transform().forward();
    // CurrentSpeed is a factor and MovementSpeed gives the units per second: 0.5 * 8 over 0.02 s
    // moves 0.08 forward and 0.02 down.
    MoveBody((heading * (CurrentSpeed * MovementSpeed) - engine::Vec3(0.0f, kGroundPull, 0.0f)) * dt, dt);
    // Done after MoveBody, which refreshes m_velocity, so the animation follows this step's
    // movement. The turn is zeroed in the air, where the horse does not rotate either.
    if (animator) {
        animator->SetTurn(animator->IsLanded ? turn : 0.0f);
        animator->SetSpeed(glm::length(m_velocity));
    }
}

// Picks a playback speed from where the horse stands in the jump window, starts the animation, and
// lines up the four speed easers with it.
void PlayerController::StartJump(Obstacle& obstacle) {
    const JumpData& J = obstacle.jumpData;
    const JumpAnimationData& K = J.jumpAnimationData;
    const ObstacleLookAhead* sensor = m_sensor.get();
    float s = HorseMotion::JumpPlaybackSpeed(J, sensor ? sensor->JumpPointNormalized : 0.0f);
    // Written as a negated comparison so that NaN is caught too; a plain s < kMinPlaybackSpeed
    // would let it through.
    if (!(s >= kMinPlaybackSpeed)) {
        engine::Log::Warning("PlayerController: jump playback speed " + std::to_string(s) +
                             " is not positive, playing at normal speed");
        s = 1.0f;
    }
    if (HorseAnimator* animator = m_animator.get()) {
        animator->SetJumpAnimationSpeed(s);
        animator->SetJump(K.JumpAnimationIndex);
    }
    // Stretches the authored times to the playback speed: at s = 1.25, k is 0.8 and an authored
    // 0.5 s becomes 0.4 s. Without it the speed changes would drift away from the animation.
    const float k = 1.0f / s;
    const engine::Time& t = time();
    // Each easer starts at the value the previous one ends on, so the speed has no jumps between
    // phases. The first starts from the actual CurrentSpeed.
    preJumpSpeedEaser.Start(CurrentSpeed, K.preJumpSpeed, k * K.timeToPreJumpSpeed, 0.0f, t);
    jumpSpeedEaser.Start(K.preJumpSpeed, K.jumpSpeed, k * K.timeToJumpSpeed, k * K.jumpTimeOffset, t);
    landJumpSpeedEaser.Start(K.jumpSpeed, K.landJumpSpeed, k * K.timeToLandJumpSpeed,
                             k * K.landJumpTimeOffset, t);
    // Begins when the landing easer ends: with k 0.5, offset 0.8 and landing time 0.2, that is 0.4
    // + 0.1 = 0.5 s. Its own length, jumpEndSpeedTime, is not scaled by k.
    jumpEndSpeedEaser.Start(K.landJumpSpeed, jumpEndSpeed, jumpEndSpeedTime,
                            k * K.landJumpTimeOffset + k * K.timeToLandJumpSpeed, t);
    // Set by hand so that the rest of this step already samples the easers; the next Step takes
    // the flag from the animator again.
    isInJumpAnimation = true;
    m_jumpStarted = true;
}

// Samples all four easers, then returns the value of the first unfinished one in jump order.
float PlayerController::SampleJumpSpeed(float turnLimit) {
    const engine::Time& t = time();
    const float pre = preJumpSpeedEaser.GetScaledTimeValue(t);
    const float air = jumpSpeedEaser.GetScaledTimeValue(t);
    const float land = landJumpSpeedEaser.GetScaledTimeValue(t);
    const float end = jumpEndSpeedEaser.GetScaledTimeValue(t);
    if (!preJumpSpeedEaser.Finished()) return pre;
    if (!jumpSpeedEaser.Finished()) return air;
    if (!landJumpSpeedEaser.Finished()) return land;
    // After the landing the turn limit applies again: an end value of 0.75 with limit 0.6 gives
    // 0.6. The inner max keeps the upper bound from falling below 0, as std::clamp is undefined
    // when the bounds cross.
    return std::clamp(end, 0.0f, std::max(turnLimit, 0.0f));
}

// Decides whether the indicator may show for the next obstacle, which the sensor must be facing.
// On the ground that is enough.
bool PlayerController::CheckJumpObstacleForIndicator(Obstacle* next) {
    const ObstacleLookAhead* sensor = m_sensor.get();
    Obstacle* facing = sensor ? sensor->FacingObstacle.get() : nullptr;
    if (!facing || facing != next) return false;
    // In a jump, the first obstacle seen here is remembered and refused. The answer becomes true
    // only once the course has moved on to a different next obstacle that the horse faces.
    if (isInJumpAnimation) {
        if (!m_rememberedObstacle) {
            tmpObstacle = next;
            m_rememberedObstacle = true;
        }
        return next != tmpObstacle.get();
    }
    tmpObstacle = nullptr;
    m_rememberedObstacle = false;
    return true;
}

void PlayerController::UpdateJumpIndicator(bool hasObstacle, bool insideValidJumpArea, const JumpData* jump,
                                           float uncertainty) {
    // CheckJumpObstacleForIndicator comes last because it changes the remembered obstacle; it is
    // not called when an earlier condition already rules the indicator out.
    if (!hasObstacle || !jump || !insideValidJumpArea || !CheckJumpObstacleForIndicator(NextObstacle())) {
        IndicatorFade(true);
        return;
    }
    const ObstacleLookAhead* sensor = m_sensor.get();
    const IndicatorReading reading =
        HorseMotion::IndicatorFor(sensor ? sensor->FacingObstacleDistance : 0.0f, jump->closestJumpDistance,
                                  jump->furthestJumpDistance, uncertainty);
    // The value is passed on even without a fade-in, so the indicator keeps following the
    // distance.
    if (reading.fadeIn) IndicatorFade(false);
    IndicatorValue(reading.value, reading.validity);
}

void PlayerController::OnMoverHit(int layer, const engine::Vec3& normal) {
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined. A mask of 1024 accepts layer 10 alone.
    if (layer < 0 || layer > 31 || !((FrictionWalls >> layer) & 1u)) return;
    if (isInJumpAnimation) return;
    // For unit vectors this is -1 head-on and 0 when running along the wall. The threshold of -0.3
    // is a heading about 17 degrees into the wall.
    const float facingWall = glm::dot(normal, transform().forward());
    // Running into the arena's edge: the horse turns back toward the course by itself.
    if (facingWall < -0.3f && !overrideControl) m_findingWay = true;
    // The default curve rises from 0.5 at -1 to 1 at 0, so a hit at -0.5 keeps 75% of the speed.
    // The factor applies to each reported hit, so repeated contact keeps slowing the horse.
    const float factor = CollisionDeceleration.Evaluate(facingWall);
    if (std::isfinite(factor)) CurrentSpeed *= factor;
}

void PlayerController::OnCharacterMoverHit(const engine::CharacterMoverHit& hit) {
    if (hit.collider) OnMoverHit(hit.collider->layer(), hit.normal);
}

// Moves the horse and records the velocity that the animator is given afterwards.
void PlayerController::MoveBody(const engine::Vec3& displacement, float dt) {
    if (engine::CharacterMover* mover = m_mover.get()) {
        mover->Move(displacement);
        m_velocity = mover->velocity();
        return;
    }
    // Broken content: without a character mover the rig slides on its plane, through everything.
    if (!m_warnedNoMover) {
        // This path is taken on every step without a mover, so the flag limits the warning to one
        // per horse.
        m_warnedNoMover = true;
        engine::Log::Warning("PlayerController: no CharacterMover on '" + gameObject().name() +
                             "', moving without collisions");
    }
    // Drops the downward pull, because nothing on this path would stop the horse from sinking.
    const engine::Vec3 flat(displacement.x, 0.0f, displacement.z);
    transform().SetPosition(transform().position() + flat);
    m_velocity = dt > 0.0f ? flat / dt : engine::Vec3(0.0f);
}

engine::GameObject* PlayerController::CameraRig() const {
    if (engine::GameObject* rig = cameraAnimator.get()) return rig;
    // The rig lives in the parcours scene, the horse in a template: without an authored link the
    // riding camera in use is the rig.
    return PlayerCamera::Instance ? &PlayerCamera::Instance->gameObject() : nullptr;
}

void PlayerController::RunCourseEndAnimation() {
    StartRoutine(CourseEnd());
}

// Runs over many frames: wait for the horse to stop, trigger the camera and the horse's idle, then
// wait for the camera to finish. IsAnimatingCourseEnd stays true throughout. The first wait ends
// only when something brings CurrentSpeed down to zero, so the stopping input must be in place.
engine::Routine PlayerController::CourseEnd() {
    IsAnimatingCourseEnd = true;
    // The override is stopping the horse.
    while (CurrentSpeed > engine::kEpsilon)
        co_await engine::NextFrame();
    engine::GameObject* rig = CameraRig();
    if (engine::AnimatorRuntime* camera = rig ? AnimatorLink::RuntimeOn(*rig) : nullptr)
        camera->SetTrigger("run");
    if (HorseAnimator* animator = m_animator.get()) animator->SetCourseEndIdle();
    for (;;) {
        // Looked up each frame: the camera rig may go away with its scene.
        rig = CameraRig();
        engine::AnimatorRuntime* camera = rig ? AnimatorLink::RuntimeOn(*rig) : nullptr;
        if (!camera) break;
        // The trigger test covers the frames before the animator reacts to it, and the next-state
        // test covers the blend into the animation. Checking the current state alone would end the
        // wait at once.
        const bool running = camera->IsTriggerSet("run") ||
                             camera->GetCurrentStateInfo(0).IsName("CourseEndCameraAnimation") ||
                             camera->GetNextStateInfo(0).IsName("CourseEndCameraAnimation");
        if (!running) break;
        co_await engine::NextFrame();
    }
    // Also reached when there is no camera animator or it disappears midway, so the flag cannot
    // stay set for want of a camera.
    IsAnimatingCourseEnd = false;
}
