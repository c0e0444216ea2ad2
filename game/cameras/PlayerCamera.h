#pragma once
// PlayerCamera: the orbiting third-person camera of the parcours and care scenes, on the camera
// rig (process-wide Instance while it exists). It looks at its options' target from behind,
// follows the target's heading with a smoothing time that grows with the lag, widens the field
// of view with speed, pulls in when scenery comes between it and the target, and glides to new
// options when asked. The lens it drives (field of view, near clip, aspect) is its own; a render
// camera on the rig copies it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/cameras/CamOptions.h"
#include "game/core/GameTypes.h"
#include "game/core/physics/PhysicsLink.h"
#include "game/ui/EaseCore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using CameraCastHit = PhysicsLink::Hit;

class PlayerCamera : public engine::Component {
public:
    enum class TransitionMode : int32_t {
        Never = 0,
        OrbitalOrbital = 1,
        FpsOrbital = 2,
        OrbitalFps = 3,
        FpsFps = 4,
        Always = 5
    };
    enum class PlayerCameraMode : int32_t { Orbital = 0, Fps = 1 };

    static inline PlayerCamera* Instance = nullptr;

    // Authored.
    bool CamRaycastCheck = true;
    bool UseSphereCastCheck = true;
    float RaycastSphereSweepRadius = 0.3f;
    bool CamRaycastUseFrustumWidth = false;
    uint32_t CamRaycastLayerMask = 0;
    float CamRaycastHitDistanceOffset = 0.1f;
    bool AllowCamSmoothTransition = false;
    TransitionMode CameraTransitionMode = TransitionMode::Never;
    float AutoFollowTime = 2.0f;
    bool useSplineInterpolation = false;
    float splineTangentMultiplier = 1.0f;
    EaseType TargetChangeRotationAnimation = EaseType::Linear;
    EaseType TargetChangePositionAnimation = EaseType::Linear;
    EaseType TargetChangeFoVAnimation = EaseType::Linear;
    float TransitionDuration = 1.0f;
    // The lens.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float aspect = 16.0f / 9.0f;

    // Run time.
    ::CamOptions* CamSettings() const;
    bool AnimatingTargetChange = false;
    bool shouldAnimateTargetChange = true;
    bool manualControl = false;
    float zoom = 0.0f;
    float horizontalFreeLookDelta = 0.0f;
    float verticalFreeLookDelta = 0.0f;
    bool isFreeLooking = false;
    double freeLookStopUseTime = 0.0;
    engine::Vec3 currentFreeLookRotation{0.0f};
    float wishedDistance = 0.0f;
    float finalDistance = 0.0f;
    float possibleDistance = 0.0f;
    float currentDistanceFromTarget = 0.0f;
    bool isColliding = false;
    engine::Vec3 collisionPositionOverride{0.0f};
    float halfFrustumWidth = 0.0f;
    float halfFrustumHeight = 0.0f;
    float velX = 0.0f, velY = 0.0f, velZ = 0.0f, velFov = 0.0f, velZoom = 0.0f;

    void SetControlOptions(CameraOptions* orbit, CameraOptions* fps);
    void UpdateFromController(bool viewMode, bool toogleView, float zoomValue, float xViewDelta,
                              float yViewDelta, bool cameraTransition);
    void ToggleCameraMode();
    void Init(CameraOptions* cameraSettings);
    void UpdateCameraFieldOfView(float fov);

    PlayerCameraMode CurrentControlMode() const { return m_cameraMode; }
    float CurrentTargetDistance() const { return currentDistanceFromTarget; }
    CameraOptions* ActiveOptions(PlayerCameraMode mode) const;

    static float ClampAngle(float a, float min, float max);

    // The per-frame update (after the scene has moved).
    void UpdateCamera(float frameDelta);

    // Obstruction casts go to the physics facility; tests may replace them.
    using SphereCast = std::function<std::vector<CameraCastHit>(const engine::Vec3& origin, float radius,
                                                                const engine::Vec3& direction,
                                                                float maxDistance, uint32_t layerMask)>;
    using RayCast = std::function<std::vector<CameraCastHit>(
        const engine::Vec3& origin, const engine::Vec3& direction, float maxDistance, uint32_t layerMask)>;
    void SetCasts(SphereCast sphere, RayCast ray);

    void VisitFields(engine::FieldArchive& a) override;
    // Runs after every other after-frame hook, once the target has its final pose.
    int ExecutionOrder() const override { return 1000; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnAfterFrame() override;

private:
    // Entering the paddock drops the options; entering the parcours shows the course selection view.
    void OnGameState(GameState state);
    engine::Vec3 LookAtPoint() const;
    engine::Vec3 OrbitalPosition(float distance);
    void FollowStep(float dt);
    void FreeLookStep(float dt);
    void SphereObstructionTest();
    void RayObstructionTest();
    void DistanceStep(float dt);
    float TargetSpeed() const; // units per second
    engine::Vec3 TargetVelocity() const;
    bool IgnoredHit(const CameraCastHit& hit) const;
    engine::Vec3 EndRotation() const;
    engine::Routine Transition(engine::Vec3 startPosition, engine::Vec3 startRotation, float startFov);
    bool TransitionAllowed() const;

    std::array<engine::Ref<CameraOptions>, 2> m_activeOptions;
    engine::Ref<CameraOptions> m_settings;
    PlayerCameraMode m_cameraMode = PlayerCameraMode::Orbital;
    PlayerCameraMode m_prevMode = PlayerCameraMode::Orbital;
    engine::Vec3 m_rotation{0.0f}; // current Euler angles, unwrapped while smoothing
    engine::RoutineId m_transition;
    engine::Subscription m_gameState;
    SphereCast m_sphereCast;
    RayCast m_rayCast;
};
