/*
 * Moves the camera rig between poses and lets the player drag and zoom it. The SetMode overloads
 * all end in the one taking position and angles, which starts a blend or jumps. Input changes only
 * the targets (targetPosition, targetZoom); Step brings the current values after them each frame
 * and passes them to Apply, which writes the pose to the rig. `calculated` is the flag that asks
 * Step for that write, and it is static like `mode`, so both outlive a single instance.
 */
#include "game/cameras/CamControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/IClickTarget.h"
#include "game/core/GameStateEvents.h"
#include "game/core/services/GameServices.h"

#include <algorithm>
#include <cmath>

// On unknown text `out` keeps its value.
bool ParseEnumName(std::string_view text, CamMode& out) {
    auto v = engine::ParseEnum<CamMode>(text);
    if (v) out = *v;
    return v.has_value();
}

std::string_view EnumToName(CamMode value) {
    return engine::ToName(value);
}

void CamControl::OnCreated() {
    s_instance = this;
    // Set before the SetMode call below: `mode` is static and may still be free from an earlier
    // scene, in which case SetMode would store this starting pose as the last free view.
    mode = CamMode::fix;
    ProvideLink<ISceneCamera>(world(), this);
    if (CamInterface* rig = cam.get())
        curPosition = MovePosition(rig->position(), rig->orientation(), rig->fov());
    // lastFreeZoom has to be set before SetMode, which takes it as the zoom of the free view.
    lastFreeZoom = curZoom = targetZoom = startZoomFactor;
    if (CamInterface* rig = cam.get()) rig->SetZoomLevel(curZoom);
    dragSpeedFadeRoots[0] = 0.0f;
    // Entry i is the i-th root of the fade factor, the share of speed kept per frame at i frames
    // per second. With 0.95 at 60 frames, each frame keeps about 0.99915, and 60 of them multiply
    // back to 0.95, so a glide fades alike at different frame rates. Entry 0 stops it at once.
    for (size_t i = 1; i < dragSpeedFadeRoots.size(); ++i)
        dragSpeedFadeRoots[i] = std::pow(dragSpeedFadeFactor, 1.0f / static_cast<float>(i));
    SetMode(CamMode::free, CameraTargetType::start, 0.0f);
}

void CamControl::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
    WithdrawLink<ISceneCamera>(world(), this);
}

void CamControl::OnEnabled() {
    // Coming back to the paddock puts the drag goal back inside the area.
    m_gameState = GameStateEvents::OnStateChance.Subscribe([this](GameState state) {
        if (state == GameState::paddock) ApplyDrag({0.0f, 0.0f});
    });
    m_input += SceneInput::onZoom.Subscribe([this](float amount) { OnZoom(amount); });
    m_input += SceneInput::onTap.Subscribe(
        [this](const engine::PointerEventData&, engine::GameObject* object) { OnTap(object); });
    m_input += SceneInput::onDrag.Subscribe(
        [this](const engine::PointerEventData& data, IClickable*) { OnDrag(data.delta); });
    m_input += SceneInput::onDragEnd.Subscribe(
        [this](const engine::PointerEventData&, engine::GameObject*, IClickable*) { OnDragEnd(); });
}

// The handlers capture `this`, so they are dropped here and subscribed anew in OnEnabled.
void CamControl::OnDisabled() {
    m_gameState.Reset();
    m_input.Clear();
}

const CameraTarget* CamControl::FindStandardTarget(CameraTargetType type) const {
    for (const auto& t : standardTargets)
        if (const CameraTarget* target = t.get(); target && target->type == type) return target;
    return nullptr;
}

// Returns false and changes nothing if no standard target has the type.
bool CamControl::SetMode(CamMode newMode, CameraTargetType type, float transitionTime) {
    const CameraTarget* target = FindStandardTarget(type);
    if (!target) return false;
    SetMode(newMode, *target, transitionTime);
    return true;
}

void CamControl::SetMode(CamMode newMode, const CameraTarget& target, float transitionTime) {
    SetMode(newMode, MovePosition(target), transitionTime);
}

void CamControl::SetMode(CamMode newMode, const MovePosition& pose, float transitionTime) {
    SetMode(newMode, pose.pos, engine::EulerFromQuat(pose.rot), pose.fov, transitionTime);
}

void CamControl::SetMode(CamMode newMode, const engine::Vec3& position, const engine::Vec3& euler, float fov,
                         float time) {
    calculated = true;
    // Remembers the view being left, even in mid-blend, so that SetFreeMode can return to it.
    if (mode == CamMode::free) {
        lastFreePosition = curPosition;
        hasLastFreePosition = true;
        lastFreeZoom = curZoom;
    }
    if (newMode == CamMode::fix) {
        dragActiv = false;
        dragSpeed = {0.0f, 0.0f};
        targetZoom = 0.0f;
    }
    const MovePosition pose(position, euler, fov);
    const float wantedZoom = newMode == CamMode::free ? lastFreeZoom : 0.0f;
    if (time != 0.0f) {
        transitionProgress = 0.0f;
        // Progress per second: a time of 0.25 gives 4, and a negative time gives 2, which is a
        // blend of half a second. Zero takes the other branch and jumps.
        transitionSpeed = time < 0.0f ? 2.0f : 1.0f / time;
        startPosition = curPosition;
        targetPosition = pose;
        targetZoom = wantedZoom;
    } else {
        transitionProgress = 1.0f;
        curPosition = pose;
        targetPosition = pose;
        targetZoom = wantedZoom;
        curZoom = targetZoom;
        onTransitionFinished.Raise();
    }
    Apply(curPosition, curZoom);
    mode = newMode;
}

// Goes back from a tapped object by its target's leave view if there is one, else to the last free
// view, else to the start target. lastClickable is cleared after leaving, so a repeated call does
// not leave the same target twice.
void CamControl::SetFreeMode(bool /*instant*/) {
    IClickable* clickable = lastClickable.get();
    IClickTarget* target = clickable ? clickable->target.get() : nullptr;
    if (target && target->camTargetLeave) {
        CameraTarget& leave = *target->camTargetLeave;
        target->OnLeave(nullptr);
        if (IClickTarget::selectedClickTarget() == target) IClickTarget::SetSelected(nullptr);
        SetMode(CamMode::free, leave, leave.timeFadeTo);
        lastClickable = {};
        return;
    }
    if (hasLastFreePosition)
        SetMode(CamMode::free, lastFreePosition, transitionStandardTime);
    else
        SetMode(CamMode::free, CameraTargetType::start, transitionStandardTime);
}

void CamControl::SetPlayView(bool play) {
    if (play)
        SetMode(CamMode::free, CameraTargetType::start);
    else
        SetMode(CamMode::fix, CameraTargetType::menu);
}

engine::Camera* CamControl::GetCamera() const {
    const CamInterface* rig = cam.get();
    return rig ? rig->cam.get() : nullptr;
}

void CamControl::Apply(const MovePosition& pose, float zoom) {
    CamInterface* rig = cam.get();
    if (!rig) {
        engine::Log::Error("CamControl: Apply - no cam is set!");
        return;
    }
    rig->SetOrientation(pose.rot);
    rig->SetPosition(pose.pos);
    rig->SetFov(pose.fov);
    rig->SetZoomLevel(zoom);
    calculated = false;
}

void CamControl::OnFrame() {
    Step(time().deltaTime());
}

// The order matters: blend, zoom and glide first update the values and set `calculated`, then the
// position catches up with its target, and the rig is written once at the end.
void CamControl::Step(float dt) {
    if (transitionProgress < 1.0f) {
        transitionProgress += transitionSpeed * dt;
        // Landing on the exact target removes any overshoot and makes IsAtTarget true within this
        // frame.
        if (transitionProgress >= 1.0f)
            curPosition = targetPosition;
        else
            curPosition = MovePosition::Lerp(startPosition, targetPosition, transitionProgress);
        calculated = true;
    }
    if (std::fabs(curZoom - targetZoom) > kZoomEpsilon) {
        const float speed = cam ? cam->zoomSpeed : 2.5f;
        curZoom = engine::MoveTowards(curZoom, targetZoom, speed * dt);
        calculated = true;
    }
    if (!dragActiv && (dragSpeed.x != 0.0f || dragSpeed.y != 0.0f)) {
        // The minimum in floating point first: a frame time of 0 must not overflow the index.
        const float perSecond = dt > 0.0f ? 1.0f / dt : 99.0f;
        // A frame of 2 seconds gives 0.5, so index 0 and an immediate stop; frame rates above 99
        // use the last entry.
        const int index = static_cast<int>(std::floor(std::min(perSecond, 99.0f)));
        dragSpeed *= dragSpeedFadeRoots[static_cast<size_t>(std::max(index, 0))];
        if (glm::length(dragSpeed) < kGlideEpsilon)
            dragSpeed = {0.0f, 0.0f};
        else
            ApplyDrag(dragSpeed);
    }
    // Drags move only targetPosition, and this follows it on the ground plane at limited speed.
    // The min and max stop each axis at its goal: from 0 towards 1 with a step of 1.5 gives
    // min(1.5, 1) = 1.
    if (calculated && IsAtTarget()) {
        const float speed = (cam ? cam->moveSpeed : 40.0f) * dt;
        const engine::Vec2 from{curPosition.pos.x, curPosition.pos.z};
        const engine::Vec2 to{targetPosition.pos.x, targetPosition.pos.z};
        const engine::Vec2 d = to - from;
        const float len = glm::length(d);
        if (len > 0.0f) {
            const engine::Vec2 step = d / len * speed;
            curPosition.pos.x =
                d.x > 0.0f ? std::min(from.x + step.x, to.x) : std::max(from.x + step.x, to.x);
            curPosition.pos.z =
                d.y > 0.0f ? std::min(from.y + step.y, to.y) : std::max(from.y + step.y, to.y);
        }
    }
    if (calculated) {
        Apply(curPosition, curZoom);
        // Also raised for drags and zooms, in each frame that writes a pose while no blend is
        // running.
        if (IsAtTarget()) onTransitionFinished.Raise();
    }
}

// Turns the drag by the camera's heading, so that it follows the screen's axes, and subtracts it,
// so that the view moves against the pointer. At heading 0 and factor 10, a drag of (0.1, 0)
// lowers the target's x by 1.
void CamControl::ApplyDrag(engine::Vec2 v) {
    const float h = cam ? cam->GetViewRotation() : 0.0f;
    const float s = std::sin(-h * engine::kDeg2Rad);
    const float c = std::cos(-h * engine::kDeg2Rad);
    const float factor = cam ? cam->moveFactor : 10.0f;
    targetPosition.pos.x -= (v.x * c - v.y * s) * factor;
    targetPosition.pos.z -= (v.x * s + v.y * c) * factor;
    if (const CamInterface* rig = cam.get(); rig && rig->hasArea) {
        targetPosition.pos.x = engine::Clamp(targetPosition.pos.x, rig->moveRect.x, rig->moveRect.xMax());
        targetPosition.pos.z = engine::Clamp(targetPosition.pos.z, rig->moveRect.y, rig->moveRect.yMax());
    }
    calculated = true;
}

// Ignored during a blend, whose end pose is targetPosition. Deltas become shares of the screen:
// 192 pixels on a width of 1920 are 0.1.
void CamControl::OnDrag(engine::Vec2 pointerDelta) {
    if (mode != CamMode::free || !IsAtTarget()) return;
    dragActiv = true;
    const engine::Vec2 v{pointerDelta.x / static_cast<float>(engine::Screen::width()),
                         pointerDelta.y / static_cast<float>(engine::Screen::height())};
    ApplyDrag(v);
    // Smooths the speed used for the glide. With a factor of 0.7, steady deltas of 0.1 take it
    // from 0 to 0.07 and then 0.091.
    dragSpeed += (v - dragSpeed) * engine::Clamp01(dragSpeedAddFactor);
}

// dragSpeed is kept on purpose: Step glides on with it once dragActiv is false.
void CamControl::OnDragEnd() {
    dragActiv = false;
}

void CamControl::OnZoom(float value) {
    if (mode != CamMode::free) return;
    targetZoom = engine::Clamp01(targetZoom + value);
}

void CamControl::OnTap(engine::GameObject* object) {
    OnClickable(object ? object->GetComponent<IClickable>() : nullptr);
}

void CamControl::OnClickable(IClickable* clickable) {
    // A true result from OnClick means the clickable dealt with the tap itself, so its target is
    // not asked.
    if (!clickable || clickable->OnClick()) return;
    IClickTarget* target = clickable->target.get();
    if (!target) {
        engine::Log::Error("Clickable: " + clickable->gameObject().name() + " layer not set to clickable!");
        return;
    }
    target->OnClick(clickable);
    lastClickable = engine::Ref<IClickable>(clickable);
}

void CamControl::VisitFields(engine::FieldArchive& a) {
    a("cam", cam);
    a("standardTargets", standardTargets);
    a("startZoomFactor", startZoomFactor);
    a("dragSpeedAddFactor", dragSpeedAddFactor);
    // Takes effect only through the roots computed in OnCreated; a later change does not alter the
    // glide.
    a("dragSpeedFadeFactor", dragSpeedFadeFactor);
}
