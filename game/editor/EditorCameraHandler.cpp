/*
 * Turns pan, turn, zoom and view requests into changes of an anchor node and calls on the orbit
 * camera. Move remembers its input in m_lastChange, and Glide feeds a shrinking copy of it back
 * through Move after frames without input. Panning does nothing until SetVerticalView has chosen
 * the current options, since Move scales its speed by their MaxDistance.
 */
#include "game/editor/EditorCameraHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "game/cameras/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

void EditorCameraHandler::VisitFields(engine::FieldArchive& a) {
    a("playerCamera", playerCamera);
    a("cameraOptionsParent", cameraOptionsParent);
    a("normalCamOptions", normalCamOptions);
    a("orderingCamOptions", orderingCamOptions);
    a("moveSpeed", moveSpeed);
    a("zoomSpeed", zoomSpeed);
    a("friction", friction);
    a("minFriction", minFriction);
    a("CameraMovementExtent", CameraMovementExtent);
    a("possibleRotations", possibleRotations);
}

float EditorCameraHandler::HeadingStep() const {
    // An authored count of 0 would divide by zero: one step is a whole turn.
    return 360.0f / static_cast<float>(std::max(1, possibleRotations));
}

// Replaces only the yaw, so the anchor keeps its pitch and roll. With 8 possible rotations, index
// 3 gives 135 degrees.
void EditorCameraHandler::ApplyHeading() {
    engine::GameObject* anchor = cameraOptionsParent.get();
    if (!anchor) return;
    const engine::Vec3 e = anchor->transform().eulerAngles();
    anchor->transform().SetEulerAngles({e.x, HeadingStep() * static_cast<float>(m_currentRotation), e.z});
}

void EditorCameraHandler::OnStarted() {
    ApplyHeading();
}

bool EditorCameraHandler::InTransition() const {
    const PlayerCamera* cam = playerCamera.get();
    return cam && cam->AnimatingTargetChange;
}

void EditorCameraHandler::SetVerticalView(bool view, bool animateChange) {
    m_currentCamOptions = view ? orderingCamOptions : normalCamOptions;
    PlayerCamera* cam = playerCamera.get();
    if (!cam) return;
    cam->UpdateFromController(false, false, 0.0f, 0.0f, 0.0f, animateChange);
    cam->SetControlOptions(m_currentCamOptions.get(), nullptr);
}

void EditorCameraHandler::SetMaxDistance() {
    if (PlayerCamera* cam = playerCamera.get()) cam->wishedDistance = std::numeric_limits<float>::infinity();
}

void EditorCameraHandler::Move(const engine::Vec3& change, bool isControlling) {
    PlayerCamera* cam = playerCamera.get();
    engine::GameObject* anchor = cameraOptionsParent.get();
    CameraOptions* options = m_currentCamOptions.get();
    if (!cam || !anchor || !options || InTransition()) return;
    m_lastChange = change;
    m_flagForInertia = !isControlling;
    // The pitch is dropped so that panning stays level. An anchor looking straight up or down
    // leaves no direction to normalize, and the pan then follows the world axes.
    engine::Vec3 forward = anchor->transform().forward();
    forward.y = 0.0f;
    const engine::Quat heading = glm::length(forward) > 1e-5f
                                     ? engine::LookRotation(glm::normalize(forward), engine::kUp)
                                     : engine::QuatIdentity();
    const engine::Vec3 turned = heading * change;
    const float maxDistance = options->CamOptions.MaxDistance;
    const float factor = maxDistance > 0.0f ? cam->CurrentTargetDistance() / maxDistance : 1.0f;
    engine::Vec3 p = anchor->transform().position() + factor * turned * moveSpeed * time().deltaTime();
    // std::clamp needs the lower bound not above the upper, which fabs ensures for a negative
    // extent. An extent of 0, the default for y, pins that axis to 0.
    for (int i = 0; i < 3; ++i)
        p[i] = std::clamp(p[i], -std::fabs(CameraMovementExtent[i]), std::fabs(CameraMovementExtent[i]));
    anchor->transform().SetPosition(p);
}

void EditorCameraHandler::Glide(float dt) {
    if (m_flagForInertia) {
        const float len = glm::length(m_lastChange);
        // The loss grows with the length, and minFriction sets a floor so the glide ends instead
        // of fading forever. With friction 10 and dt 0.02, length 1 drops to 0.8, while length
        // 0.005 is less than the floor's step of 0.01 and becomes zero.
        const float step = dt * friction * std::max(len, minFriction);
        m_lastChange = len <= step || len == 0.0f ? engine::Vec3(0.0f) : m_lastChange * ((len - step) / len);
        if (m_lastChange != engine::Vec3(0.0f)) Move(m_lastChange, true);
    }
    // A frame with pan input clears this again before the next glide step.
    m_flagForInertia = true;
}

void EditorCameraHandler::Rotate(bool right) {
    if (InTransition()) return;
    const int n = std::max(1, possibleRotations);
    // A negative remainder stays negative in C++, hence the added n: turning left from 0 of 8
    // gives 7.
    m_currentRotation = ((m_currentRotation + (right ? 1 : -1)) % n + n) % n;
    ApplyHeading();
}

void EditorCameraHandler::Zoom(float zoom) {
    PlayerCamera* cam = playerCamera.get();
    if (!cam) return;
    cam->UpdateFromController(false, false, InTransition() ? 0.0f : zoomSpeed * zoom, 0.0f, 0.0f, true);
}
