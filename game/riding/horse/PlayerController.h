#pragma once
// PlayerController: the ridden horse's movement and jumping, run each physics step. It sits on
// the root of the ridden horse rig (made from the spawn's template, destroyed with the horse) and
// does nothing until the riding screen calls Initialize. The horse runs forward by itself, turns
// with the rider's tilt, is drawn toward the next obstacle's centre line, is brought to the
// obstacle's approach speed, and follows four timed speed easers through a jump.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsListener.h"
#include "game/cameras/AuthoredCurve.h"
#include "game/riding/horse/HorseMotion.h"
#include "game/riding/obstacles/CourseRider.h"
#include "game/ui/FloatEaser.h"

#include <cstdint>
#include <vector>

class CameraOptions;
class Controller;
class HorseAnimator;
class HorseFootEffects;
class Obstacle;
class ObstacleLookAhead;

// The physics layer of the horse's collision body; obstacles compare against it.
inline constexpr int playerCollisionLayer = 14;

class PlayerController : public CourseRider, public engine::IPhysicsListener {
public:
    // Run time, read by other subsystems.
    float CurrentSpeed = 0.0f;
    bool IsAnimatingCourseEnd = false;

    // Authored.
    float MovementSpeed = 1.0f;
    float TurningSpeed = 1.0f;
    float MovementAcceleration = 2.0f;
    float MovementDecelaration = 4.0f;
    float autoHeadingStrength = 4.0f;
    float autoHeadingDistanceBegin = 1.0f;
    float autoHeadingDistanceEnd = 4.0f;
    float obstacleTrackDistanceSqr = 9.0f;
    float obstacleTrackAngle = 50.0f;
    float jumpEndSpeed = 0.75f;
    float jumpEndSpeedTime = 0.3f;
    float jumpUncertainty = 0.05f;
    EaseType preJumpEasing = EaseType::Linear;
    EaseType airJumpEasing = EaseType::Linear;
    EaseType landJumpEasing = EaseType::Linear;
    EaseType jumpEndEasing = EaseType::Linear;
    AuthoredCurve TurnAmountDecelarationRelation{engine::Curve::Constant(1.0f)};
    AuthoredCurve CollisionDeceleration{engine::Curve::Linear(-1.0f, 0.5f, 0.0f, 1.0f)};
    uint32_t FrictionWalls = 0;
    engine::Ref<CameraOptions> CamOptions;
    engine::Ref<engine::GameObject> cameraAnimator; // the riding camera rig (its animator)
    engine::Ref<engine::GameObject> outfit;
    std::vector<engine::Ref<HorseFootEffects>> feet;

    // Control override (after the last obstacle, and to stop the horse).
    float moveOverride = 0.0f;
    float turnOverride = 0.0f;
    bool jumpOverride = false;
    bool overrideControl = false;

    // The four jump speed easers, restarted for every jump.
    FloatEaser preJumpSpeedEaser{EaseType::Linear};
    FloatEaser jumpSpeedEaser{EaseType::Linear};
    FloatEaser landJumpSpeedEaser{EaseType::Linear};
    FloatEaser jumpEndSpeedEaser{EaseType::Linear};
    bool isInJumpAnimation = false;
    engine::Ref<Obstacle> tmpObstacle;

    PlayerController();

    // Called by the riding screen when a run starts; enables the component.
    void Initialize(Controller* controller, engine::GameObject* hoofParticles);
    void SetControlOverride(float move, float turn, bool jump) override;
    void DisableControlOverride();
    void RunCourseEndAnimation();

    int32_t BrakeInputs() const;
    ObstacleLookAhead* ObstacleSensor() const;
    HorseAnimator* HAnimator() const;
    Controller* InputController() const;

    // The approach to the next obstacle as of the last step (for tests and the scripted rider).
    const ApproachGeometry& LastApproach() const { return m_approach; }
    // Whether the last step started a jump.
    bool JumpStartedLastStep() const { return m_jumpStarted; }
    // The horse lost its way (it ran into the arena's edge or stood still with nobody steering)
    // and is turning back toward the next obstacle by itself, until it is on the approach or
    // the rider steers.
    bool FindingWay() const { return m_findingWay; }
    // Seconds a horse may stand still, not braking, before it looks for the way by itself.
    float standStillFindWay = 0.6f;

    // The movement step (runs from the physics step once initialised).
    void Step(float dt);
    // The mover touched a collider: wall friction.
    void OnMoverHit(int layer, const engine::Vec3& normal);
    void OnCharacterMoverHit(const engine::CharacterMoverHit& hit) override;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void UpdateJumpIndicator(bool hasObstacle, bool insideValidJumpArea, const JumpData* jump,
                             float uncertainty);
    bool CheckJumpObstacleForIndicator(Obstacle* next);
    void StartJump(Obstacle& obstacle);
    float SampleJumpSpeed(float turnLimit);
    void MoveBody(const engine::Vec3& displacement, float dt);
    engine::Routine CourseEnd();
    engine::GameObject* CameraRig() const;

    engine::Ref<Controller> m_controller;
    engine::Ref<ObstacleLookAhead> m_sensor;
    engine::Ref<HorseAnimator> m_animator;
    engine::Ref<engine::CharacterMover> m_mover;
    bool m_warnedNoMover = false;
    ApproachGeometry m_approach;
    engine::Vec3 m_velocity{0.0f};
    bool m_initialized = false;
    bool m_jumpStarted = false;
    bool m_rememberedObstacle = false;
    bool m_findingWay = false;
    float m_standingFor = 0.0f;
};
