/*
 * Drives the riding camera around the anchor of the active mode. SetControlOptions and
 * ToggleCameraMode choose an anchor and call Init, which validates it, resets the motion state and
 * may start the Transition routine. After each frame UpdateCamera turns the rig, tests for
 * obstacles, eases the distance and places the camera, in that order. The steps share m_rotation,
 * wishedDistance, possibleDistance and currentDistanceFromTarget. While a transition runs, the
 * routine alone moves the camera.
 */
#include "game/cameras/PlayerCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/CameraAnimation.h"
#include "game/core/GameStateEvents.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IScreens.h"
#include "game/ui/AngleEaser.h"
#include "game/ui/EasingFunctions.h"

#include <cmath>

namespace {

engine::Vec3 PositionOf(const engine::Ref<engine::GameObject>& node) {
    const engine::GameObject* go = node.get();
    return go ? go->transform().position() : engine::Vec3(0.0f);
}

} // namespace

// Null while no anchor is set. The step methods dereference the result unchecked, so they may run
// only after a caller such as UpdateCamera has tested it.
CamOptions* PlayerCamera::CamSettings() const {
    CameraOptions* options = m_settings.get();
    return options ? &options->CamOptions : nullptr;
}

CameraOptions* PlayerCamera::ActiveOptions(PlayerCameraMode mode) const {
    return m_activeOptions[mode == PlayerCameraMode::Orbital ? 0 : 1].get();
}

void PlayerCamera::VisitFields(engine::FieldArchive& a) {
    a("CamRaycastCheck", CamRaycastCheck);
    a("UseSphereCastCheck", UseSphereCastCheck);
    a("RaycastSphereSweepRadius", RaycastSphereSweepRadius);
    a("CamRaycastUseFrustumWidth", CamRaycastUseFrustumWidth);
    a("CamRaycastLayerMask", CamRaycastLayerMask);
    a("CamRaycastHitDistanceOffset", CamRaycastHitDistanceOffset);
    a("AllowCamSmoothTransition", AllowCamSmoothTransition);
    a("CameraTransitionMode", CameraTransitionMode);
    a("AutoFollowTime", AutoFollowTime);
    a("useSplineInterpolation", useSplineInterpolation);
    a("splineTangentMultiplier", splineTangentMultiplier);
    a("TargetChangeRotationAnimation", TargetChangeRotationAnimation);
    a("TargetChangePositionAnimation", TargetChangePositionAnimation);
    a("TargetChangeFoVAnimation", TargetChangeFoVAnimation);
    a("TransitionDuration", TransitionDuration);
    a("fieldOfView", fieldOfView);
    a("nearClipPlane", nearClipPlane);
    a("aspect", aspect);
}

void PlayerCamera::OnCreated() {
    Instance = this;
}
void PlayerCamera::OnEnabled() {
    Instance = this;
    // The handler captures this, so the subscription is held in m_gameState and given up in
    // OnDisabled.
    m_gameState = GameStateEvents::OnStateChance.Subscribe([this](GameState state) { OnGameState(state); });
}
void PlayerCamera::OnDisabled() {
    m_gameState.Reset();
}
void PlayerCamera::OnDestroyed() {
    // A newer camera may already have taken over Instance, and must not be cleared by the old one
    // going away.
    if (Instance == this) Instance = nullptr;
}

void PlayerCamera::OnGameState(GameState state) {
    if (state == GameState::paddock) {
        // The stored options go too, so handing the same anchor again later starts it afresh.
        m_settings = nullptr;
        // SetControlOptions compares against these slots and skips Init for an anchor it already
        // holds.
        m_activeOptions = {};
        return;
    }
    if (state != GameState::parcours) return;
    // Drops any leftover input and turns shouldAnimateTargetChange off, so the SetControlOptions
    // call below cuts straight to the course view instead of flying there.
    UpdateFromController(false, false, 0.0f, 0.0f, 0.0f, false);
    engine::GameObject* view = GameServices::Get<IParcoursScene>(world()).CourseSelectionCameraAnimation();
    if (!view) return;
    CameraOptions* options = nullptr;
    if (const CameraAnimation* animation = view->GetComponent<CameraAnimation>())
        options = animation->cameraTarget.get();
    // The anchor named by the animation goes first; the search through the children is only the
    // fallback.
    if (!options) options = view->GetComponentInChildren<CameraOptions>();
    if (options) SetControlOptions(options, nullptr);
}

// Replaces the obstacle queries. An empty function brings the PhysicsLink query back for that kind
// of cast.
void PlayerCamera::SetCasts(SphereCast sphere, RayCast ray) {
    m_sphereCast = std::move(sphere);
    m_rayCast = std::move(ray);
}

// Slot 0 belongs to the orbital mode and slot 1 to the first-person mode. Only a changed anchor in
// the current mode's slot is initialised at once; the other waits for ToggleCameraMode. Passing
// null for a current mode that had an anchor makes Init fail, which disables the camera.
void PlayerCamera::SetControlOptions(CameraOptions* orbit, CameraOptions* fps) {
    if (m_activeOptions[0].get() != orbit) {
        m_activeOptions[0] = orbit;
        if (m_cameraMode == PlayerCameraMode::Orbital) Init(orbit);
    }
    if (m_activeOptions[1].get() != fps) {
        m_activeOptions[1] = fps;
        if (m_cameraMode == PlayerCameraMode::Fps) Init(fps);
    }
}

void PlayerCamera::UpdateFromController(bool viewMode, bool toogleView, float zoomValue, float xViewDelta,
                                        float yViewDelta, bool cameraTransition) {
    manualControl = viewMode;
    zoom = zoomValue;
    if (toogleView) ToggleCameraMode();
    // Look deltas count only in view mode; outside it they are forced to zero, so FreeLookStep can
    // start its countdown back to following.
    horizontalFreeLookDelta = viewMode ? xViewDelta : 0.0f;
    verticalFreeLookDelta = viewMode ? yViewDelta : 0.0f;
    shouldAnimateTargetChange = cameraTransition;
}

void PlayerCamera::ToggleCameraMode() {
    // With the same anchor in both slots, or none in either, there is nothing to switch to and the
    // mode stays.
    if (m_activeOptions[0] == m_activeOptions[1]) return;
    m_cameraMode =
        m_cameraMode == PlayerCameraMode::Orbital ? PlayerCameraMode::Fps : PlayerCameraMode::Orbital;
    Init(ActiveOptions(m_cameraMode));
}

void PlayerCamera::UpdateCameraFieldOfView(float fov) {
    if (engine::Approximately(fov, fieldOfView)) return;
    fieldOfView = fov;
    // Half the height of the view at the near plane, scaled by the sweep radius. A field of view
    // of 60 gives tan(30), so about 0.577 times nearClipPlane times the radius.
    halfFrustumHeight = nearClipPlane * std::tan(fov * 0.5f * engine::kDeg2Rad) * RaycastSphereSweepRadius;
    halfFrustumWidth = halfFrustumHeight * aspect;
}

float PlayerCamera::ClampAngle(float angle, float minimum, float maximum) {
    // A broken limit or angle falls back to the minimum, or to 0 when the minimum itself is not
    // finite.
    if (!std::isfinite(angle) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return std::isfinite(minimum) ? minimum : 0.0f;
    // The stepwise rule (raise max by 360 until it is not below min; lower the angle by 360 while
    // above max, raise it while below min) with whole numbers of turns at once, so a huge or
    // broken input cannot loop for ever. Doubles keep the turns exact.
    const double min = minimum;
    double max = maximum;
    double a = angle;
    // Lets a range cross the 180 degree seam: 170 to -170 becomes 170 to 190, and an angle of -175
    // is then raised to 185, inside it.
    if (max < min) max += std::ceil((min - max) / 360.0) * 360.0;
    if (a > max) a -= std::ceil((a - max) / 360.0) * 360.0;
    if (a < min) a += std::ceil((min - a) / 360.0) * 360.0;
    // The angle lies in the gap outside the range, so the nearer limit wins. For -35 to 35 the
    // middle is 0: an angle of 100 is less than 180 past it and gives 35, while 200 gives -35.
    if (a > max) return static_cast<float>(a - (max + min) * 0.5 < 180.0 ? max : min);
    return static_cast<float>(a);
}

engine::Vec3 PlayerCamera::LookAtPoint() const {
    const CamOptions* o = CamSettings();
    if (!o) return transform().position();
    engine::Vec3 p = PositionOf(o->Target);
    if (o->AllowPositionOffset) p += o->PositionOffset;
    return p;
}

// Besides returning the place, this records the actual distance in currentDistanceFromTarget, from
// which DistanceStep eases on the next frame. A collision point overrides the requested distance.
// With no rotation, a distance of 2 lies at z -2 from the look-at point.
engine::Vec3 PlayerCamera::OrbitalPosition(float distance) {
    const engine::Vec3 lookAt = LookAtPoint();
    if (isColliding) {
        currentDistanceFromTarget = glm::length(collisionPositionOverride - lookAt);
        return collisionPositionOverride;
    }
    currentDistanceFromTarget = distance;
    return lookAt + engine::QuatFromEuler(m_rotation) * engine::Vec3(0.0f, 0.0f, -distance);
}

engine::Vec3 PlayerCamera::TargetVelocity() const {
    const CamOptions* o = CamSettings();
    const engine::GameObject* body = o ? o->TargetRbody.get() : nullptr;
    return body ? PhysicsLink::BodyVelocity(*body) : engine::Vec3(0.0f);
}

float PlayerCamera::TargetSpeed() const {
    return glm::length(TargetVelocity());
}

engine::Vec3 PlayerCamera::EndRotation() const {
    const CamOptions* o = CamSettings();
    const engine::GameObject* rt = o ? o->RotationTarget.get() : nullptr;
    engine::Vec3 r = rt ? rt->transform().eulerAngles() : engine::Vec3(0.0f);
    if (o && o->AllowRotationOffset) r += o->RotationOffset;
    return r;
}

// Judges the change from m_prevMode to m_cameraMode, and the names read in that order: FpsOrbital
// means leaving first person for orbital. It relies on Init updating m_prevMode only after asking.
bool PlayerCamera::TransitionAllowed() const {
    using M = PlayerCameraMode;
    switch (CameraTransitionMode) {
    case TransitionMode::Always:
        return true;
    case TransitionMode::OrbitalOrbital:
        return m_cameraMode == M::Orbital && m_prevMode == M::Orbital;
    case TransitionMode::FpsOrbital:
        return m_cameraMode == M::Orbital && m_prevMode == M::Fps;
    case TransitionMode::OrbitalFps:
        return m_cameraMode == M::Fps && m_prevMode == M::Orbital;
    case TransitionMode::FpsFps:
        return m_cameraMode == M::Fps && m_prevMode == M::Fps;
    case TransitionMode::Never:
        return false;
    }
    return false;
}

void PlayerCamera::Init(CameraOptions* cameraSettings) {
    if (!cameraSettings || !cameraSettings->CamOptions.ValidateOptions()) {
        engine::Log::Error(
            "Failed to initialize camera with provided CameraOptions, options are either null or there "
            "is an error in the settings");
        SetEnabled(false);
        return;
    }
    // The old pose and lens are saved before the lines below overwrite them, because the
    // transition starts from them.
    const engine::Vec3 startPosition = transform().position();
    const engine::Vec3 startRotation = transform().eulerAngles();
    const float startFov = fieldOfView;

    isColliding = false;
    SetEnabled(true);
    m_settings = cameraSettings;
    CamOptions& o = cameraSettings->CamOptions;
    possibleDistance = o.MaxDistance;
    // The chosen zoom carries over from the last anchor as far as the new range allows: 5 becomes
    // 2.2 in a range of 1 to 2.2.
    wishedDistance = engine::Clamp(wishedDistance, o.MinDistance, o.MaxDistance);
    finalDistance = wishedDistance;
    UpdateCameraFieldOfView(o.FieldOfViewCurve.curve.Key(0).value);
    m_rotation = EndRotation();
    transform().SetEulerAngles(m_rotation);
    // Left-over smoothing speeds would swing the camera on towards the old anchor's angles.
    velX = velY = velZ = 0.0f;
    if (CamRaycastCheck) SphereObstructionTest();
    // Called for its side effect: it sets currentDistanceFromTarget for the new anchor. The
    // returned position is not needed here.
    OrbitalPosition(finalDistance);

    if (AllowCamSmoothTransition && shouldAnimateTargetChange && TransitionAllowed()) {
        if (m_transition) StopRoutine(m_transition);
        // A stopped routine never reaches its own last lines, so the flag that holds UpdateCamera
        // back is cleared here.
        AnimatingTargetChange = false;
        m_transition = StartRoutine(Transition(startPosition, startRotation, startFov));
    }
    m_prevMode = m_cameraMode;
}

void PlayerCamera::OnAfterFrame() {
    UpdateCamera(time().deltaTime());
    // The render camera on the rig shows what this camera frames: same pose, same lens.
    if (engine::Camera* lens = GetComponent<engine::Camera>()) {
        lens->fieldOfView = fieldOfView;
        lens->nearClipPlane = nearClipPlane;
        // The aspect goes the other way, from the lens to this camera, where it sets the frustum
        // width at the next change of field of view.
        aspect = lens->aspect();
    }
}

void PlayerCamera::UpdateCamera(float dt) {
    CamOptions* o = CamSettings();
    // During a transition the routine writes the pose, and a second writer here would fight it.
    if (!o || AnimatingTargetChange) return;
    if (o->OverrideFieldOfView && !o->FieldOfViewBySpeed)
        UpdateCameraFieldOfView(o->OverrideFieldOfViewValue);
    // Rotation comes first, because the obstacle tests and the final position depend on it. The
    // tests come before DistanceStep, which is limited by the possibleDistance they find.
    if (o->EnableFreeLook) FreeLookStep(dt);
    if (o->CamFollowTarget) FollowStep(dt);
    if (CamRaycastCheck) {
        if (UseSphereCastCheck)
            SphereObstructionTest();
        else
            RayObstructionTest();
    }
    DistanceStep(dt);
    transform().SetPosition(OrbitalPosition(finalDistance));
}

void PlayerCamera::FollowStep(float dt) {
    CamOptions& o = *CamSettings();
    const engine::Vec3 velocity = TargetVelocity();
    // FieldOfViewCurve and StartFollowSpeed both work on this scaled speed: a velocity of length
    // 10 is read as 36. The threshold of 5 further down uses the unscaled length.
    const float speed = glm::length(velocity) * 3.6f;
    if (o.FieldOfViewBySpeed)
        UpdateCameraFieldOfView(engine::SmoothDamp(fieldOfView, o.FieldOfViewCurve.Evaluate(speed), velFov,
                                                   o.FieldOfViewAnimationTime, dt));
    const engine::GameObject* rt = o.RotationTarget.get();
    // The field of view above is updated even when the rotation is left alone. While free look is
    // on, FreeLookStep owns m_rotation.
    if ((isFreeLooking && o.EnableFreeLook) || (o.FollowBySpeed && speed < o.StartFollowSpeed) || !rt) return;

    const engine::Vec3 targetEuler = rt->transform().eulerAngles();
    // An axis that is not followed aims for 0, to which the offset may still be added.
    engine::Vec3 wanted(o.FollowRotationX ? targetEuler.x : 0.0f, o.FollowRotationY ? targetEuler.y : 0.0f,
                        o.FollowRotationZ ? targetEuler.z : 0.0f);
    if (o.AllowRotationOffset) {
        // The limited offset is written back to the anchor's own record, so an out-of-range value
        // does not survive the first frame.
        for (int i = 0; i < 3; ++i)
            o.RotationOffset[i] =
                ClampAngle(o.RotationOffset[i], o.MinRotationOffset[i], o.MaxRotationOffset[i]);
        wanted += o.RotationOffset;
    }
    if (o.CamFollowVelocity && o.TargetRbody && glm::length(velocity) >= 5.0f) {
        const engine::Vec3 along = engine::Normalize(rt->transform().forward() + velocity);
        if (glm::dot(along, along) > 0.0f)
            wanted += engine::EulerFromQuat(engine::LookRotation(along, rt->transform().up()));
    }
    float* vel[3] = {&velX, &velY, &velZ};
    for (int i = 0; i < 3; ++i) {
        const float current = m_rotation[i];
        // The signed short way round: from 350 to 10 is +20, so the goal becomes 370 and the
        // camera does not swing back through 340 degrees. The size of this gap also picks the
        // smoothing time from the curve.
        const float d = engine::DeltaAngle(current, wanted[i]);
        const float smoothTime = o.CameraAnimationCurve.Evaluate(std::fabs(d));
        m_rotation[i] = engine::SmoothDamp(current, current + d, *vel[i], smoothTime, dt);
    }
    transform().SetEulerAngles(m_rotation);
}

void PlayerCamera::FreeLookStep(float dt) {
    CamOptions& o = *CamSettings();
    const double now = time().realtimeSinceStartup();
    const bool input = horizontalFreeLookDelta != 0.0f || verticalFreeLookDelta != 0.0f;
    if (!input && !manualControl) {
        // Holds the moment the input ended, and 0 while it goes on. It is set once per pause, so
        // the wait is counted from the first idle frame.
        if (freeLookStopUseTime <= 0.0) freeLookStopUseTime = now;
    } else {
        freeLookStopUseTime = 0.0;
    }
    if (!manualControl) {
        // The view stays where the player left it until AutoFollowTime has passed: with a value of
        // 2, input ending at 10 seconds lets following resume at 12.
        if (isFreeLooking && freeLookStopUseTime > 0.0 && now - freeLookStopUseTime >= AutoFollowTime) {
            isFreeLooking = false;
            if (o.RelativeFreeLook && transform().parent()) transform().SetParent(nullptr, true);
        }
    } else if (!isFreeLooking) {
        isFreeLooking = true;
        engine::GameObject* rt = o.RotationTarget.get();
        // Relative free look hangs the rig under the rotation target, so the view turns along with
        // it and the angles are local. Otherwise the look goes on from the current m_rotation.
        if (o.RelativeFreeLook && rt) {
            transform().SetParent(&rt->transform(), true);
            currentFreeLookRotation = transform().localEulerAngles();
        } else {
            currentFreeLookRotation = m_rotation;
        }
    }
    if (!isFreeLooking) return;
    currentFreeLookRotation.x = ClampAngle(currentFreeLookRotation.x + verticalFreeLookDelta * dt,
                                           o.MinFreeLookPitch, o.MaxFreeLookPitch);
    currentFreeLookRotation.y = ClampAngle(currentFreeLookRotation.y + horizontalFreeLookDelta * dt,
                                           o.MinFreeLookHeading, o.MaxFreeLookHeading);
    transform().SetLocalEulerAngles(currentFreeLookRotation);
    // Reads the world angles back, since OrbitalPosition needs them under a parent too and
    // following later continues from them.
    m_rotation = transform().eulerAngles();
}

// Objects below ParentTarget never count as obstacles, so the target's own parts do not push the
// camera in. Without a ParentTarget no hit is ignored.
bool PlayerCamera::IgnoredHit(const CameraCastHit& hit) const {
    const CamOptions* o = CamSettings();
    const engine::GameObject* parent = o ? o->ParentTarget.get() : nullptr;
    return parent && hit.object && hit.object->transform().IsChildOf(parent->transform());
}

// Sweeps a sphere towards the place the camera wants at wishedDistance. A hit fixes the camera to
// collisionPositionOverride, which OrbitalPosition then returns in place of the orbit point;
// without one, possibleDistance equals wishedDistance.
void PlayerCamera::SphereObstructionTest() {
    const CamOptions& o = *CamSettings();
    isColliding = false;
    float h = wishedDistance;
    const float r = CamRaycastUseFrustumWidth ? halfFrustumWidth : RaycastSphereSweepRadius;
    const engine::Vec3 wanted =
        LookAtPoint() + engine::QuatFromEuler(m_rotation) * engine::Vec3(0, 0, -wishedDistance);
    const engine::Vec3 origin = PositionOf(o.RotationTarget);
    const engine::Vec3 direction = engine::Normalize(wanted - origin);
    const float reach = o.MaxDistance + 0.1f;
    std::vector<CameraCastHit> hits = m_sphereCast
                                          ? m_sphereCast(origin, r, direction, reach, CamRaycastLayerMask)
                                          : PhysicsLink::SphereCastAll(gameObject(), origin, r, direction,
                                                                       reach, CamRaycastLayerMask, false);
    collisionPositionOverride = engine::Vec3(0.0f);
    for (const CameraCastHit& hit : hits) {
        // Each accepted hit lowers h, which shuts out farther ones. Hits at 1.8 and then 1.2 are
        // both taken and the last stays; in the other order 1.8 is skipped, provided nearClipPlane
        // is below 0.6.
        if (IgnoredHit(hit) || hit.distance < engine::kEpsilon || hit.distance > h + nearClipPlane) continue;
        isColliding = true;
        // Moves out from the surface by the sphere's radius, so the camera sits at the sphere's
        // centre and not in the wall.
        collisionPositionOverride = hit.point + r * hit.normal;
        h = hit.distance;
    }
    possibleDistance = h;
}

// Reports only through possibleDistance, which caps the result of DistanceStep; unlike the sphere
// test it sets no collision point.
void PlayerCamera::RayObstructionTest() {
    const CamOptions& o = *CamSettings();
    const engine::Vec3 origin = PositionOf(o.Target);
    engine::Vec3 direction = engine::Normalize(-transform().forward() * currentDistanceFromTarget);
    // A camera sitting right on its target has distance 0 and so no direction to normalise; its
    // backward axis serves instead.
    if (glm::dot(direction, direction) == 0.0f) direction = -transform().forward();
    const float reach = o.MaxDistance + 0.05f;
    std::vector<CameraCastHit> hits = m_rayCast ? m_rayCast(origin, direction, reach, CamRaycastLayerMask)
                                                : PhysicsLink::RaycastAll(gameObject(), origin, direction,
                                                                          reach, CamRaycastLayerMask, false);
    float c = o.MaxDistance;
    for (const CameraCastHit& hit : hits)
        if (!IgnoredHit(hit) && hit.distance < c) c = hit.distance / 1.4142135f;
    possibleDistance = c - CamRaycastHitDistanceOffset;
}

void PlayerCamera::DistanceStep(float dt) {
    const CamOptions& o = *CamSettings();
    if (zoom != 0.0f) {
        // A full step per call, not scaled by dt: zoom 1 with ScrollStep 0.5 takes 2.0 to 2.5,
        // which the clamp below then cuts to a maximum of 2.2.
        wishedDistance += zoom * o.ScrollStep;
        velZoom = 0.0f;
    }
    wishedDistance = engine::Clamp(wishedDistance, o.MinDistance, o.MaxDistance);
    const float current =
        engine::SmoothDamp(currentDistanceFromTarget, wishedDistance, velZoom, o.DistanceMoveTime, dt);
    // The obstacle limit cuts in at once while moving back out is eased: an eased 2.0 with only
    // 1.5 possible gives 1.5.
    finalDistance = engine::Clamp(current, 0.0f, std::max(possibleDistance, 0.0f));
    if (possibleDistance < o.MinDistance && current < o.MinDistance) finalDistance = possibleDistance;
}

// The start values are taken by value, because the routine lives on across frames after Init has
// returned.
engine::Routine PlayerCamera::Transition(engine::Vec3 startPosition, engine::Vec3 startRotation,
                                         float startFov) {
    const Ease rotationEase = EasingFunctions::EaseFunction[TargetChangeRotationAnimation];
    const Ease positionEase = EasingFunctions::EaseFunction[TargetChangePositionAnimation];
    const Ease fovEase = EasingFunctions::EaseFunction[TargetChangeFoVAnimation];
    AnimatingTargetChange = true;
    const double start = time().realtimeSinceStartup();
    const engine::Vec3 startTangent = transform().right() * splineTangentMultiplier;
    engine::Vec3 endRotation = startRotation;
    engine::Vec3 endPosition = startPosition;
    const float duration = TransitionDuration;
    for (;;) {
        const float t = static_cast<float>(time().realtimeSinceStartup() - start);
        CamOptions* o = CamSettings();
        // The anchor can be dropped during the flight, as the paddock state does. The camera then
        // ends at the last goal worked out, or at the start pose if there was none.
        if (!o) break;
        if (t > duration) {
            endRotation = EndRotation();
            endPosition =
                LookAtPoint() + engine::QuatFromEuler(endRotation) * engine::Vec3(0, 0, -wishedDistance);
            break;
        }
        // Worked out anew each frame, so the flight ends at the target's present place even if it
        // moves meanwhile.
        endRotation = EndRotation();
        endPosition =
            LookAtPoint() + engine::QuatFromEuler(endRotation) * engine::Vec3(0, 0, -wishedDistance);
        const float endFov = o->OverrideFieldOfView ? o->OverrideFieldOfViewValue
                                                    : o->FieldOfViewCurve.Evaluate(TargetSpeed());
        // The curves only ever see 0 < t < d (as the easers guarantee).
        const bool inside = t > 0.0f && t < duration;
        auto ease = [&](Ease fn, float b, float c) {
            // Outside the open interval the exact ends are returned: from 60 with a change of -20,
            // that is 60 before the start and 40 at the end.
            return inside ? fn(t, b, c, duration) : (t <= 0.0f ? b : b + c);
        };
        engine::Vec3 rotation;
        for (int i = 0; i < 3; ++i)
            rotation[i] =
                ease(rotationEase, startRotation[i], EaseAngleRange(startRotation[i], endRotation[i]));
        engine::Vec3 position;
        if (useSplineInterpolation) {
            const float p = ease(positionEase, 0.0f, 1.0f);
            const engine::GameObject* rt = o->RotationTarget.get();
            const engine::Vec3 endTangent =
                -(rt ? rt->transform().right() : engine::kRight) * splineTangentMultiplier;
            const float p2 = p * p, p3 = p2 * p;
            // A cubic Hermite curve: p = 0 gives startPosition and p = 1 gives endPosition. At p =
            // 0.5 it is the midpoint plus 0.125 of startTangent minus 0.125 of endTangent.
            position = (2 * p3 - 3 * p2 + 1) * startPosition + (-2 * p3 + 3 * p2) * endPosition +
                       (p3 - 2 * p2 + p) * startTangent + (p3 - p2) * endTangent;
        } else {
            for (int i = 0; i < 3; ++i)
                position[i] = ease(positionEase, startPosition[i], endPosition[i] - startPosition[i]);
        }
        UpdateCameraFieldOfView(ease(fovEase, startFov, endFov - startFov));
        // Kept in step with the transform, so that following and orbiting carry on from this angle
        // once the routine ends.
        m_rotation = rotation;
        transform().SetPositionAndRotation(position, engine::QuatFromEuler(rotation));
        co_await engine::NextFrame();
    }
    m_rotation = endRotation;
    transform().SetPositionAndRotation(endPosition, engine::QuatFromEuler(endRotation));
    // Hands the camera back to UpdateCamera; the cleared handle below keeps a later Init from
    // stopping a finished routine.
    AnimatingTargetChange = false;
    m_transition = {};
}
