/*
 * Turns the pointer callbacks of the scene view and the raw touches into class-wide events, adding
 * what a ray from the screen point hits. The callbacks and the frame update share m_pointerMoved:
 * an accepted press clears it, while a release, a tap past the camera check, a drag or the long
 * press itself sets it, so one press raises at most one long press. Swipes are judged at the end
 * of a drag from the point and time kept at its start. Distances are compared as fractions of the
 * screen, which keeps the limits independent of resolution.
 */
#include "game/cameras/SceneInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/cameras/IClickable.h"

#include <cmath>

namespace {

float Diagonal() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return std::sqrt(w * w + h * h);
}

} // namespace

void SceneInput::VisitFields(engine::FieldArchive& a) {
    a("zoomFactor", zoomFactor);
    a("sceneCamera", sceneCamera);
}

void SceneInput::OnCreated() {
    instance = this;
    // Measured once, here; tap and pinch lengths in pixels are multiplied by it to become
    // fractions of the diagonal.
    m_screenDiagonalInv = 1.0f / Diagonal();
}

void SceneInput::OnDestroyed() {
    // Another instance may have taken the pointer since, and it must stay published.
    if (instance == this) instance = nullptr;
}

void SceneInput::Enable(bool enable) {
    // Deactivating does not clear instance here, only destruction does, so a later call can switch
    // the same object on again.
    if (instance) instance->gameObject().SetActive(enable);
}

void SceneInput::SetDraggedClickable(IClickable* clickable) {
    // The caller names the dragged object; it is not taken from the ray. OnDrag passes it on, and
    // OnDragEnd uses it to tell a swipe from an object being dragged.
    s_draggedClickable = clickable;
}

bool SceneInput::CameraAtTarget() const {
    const engine::GameObject* cam = sceneCamera.get();
    const ISceneCameraState* state = cam ? cam->GetComponent<ISceneCameraState>() : nullptr;
    return !state || state->IsAtTarget();
}

engine::GameObject* SceneInput::Raycast(engine::World& world, const engine::Vec3& screenPosition,
                                        uint32_t layerMask, engine::RaycastHit* hit) {
    engine::RaycastHit& out = hit ? *hit : s_hitInfo;
    // Cleared before the early returns, so a miss leaves an empty hit instead of the previous one.
    // With no hit argument the result lands in the shared s_hitInfo.
    out = engine::RaycastHit{};
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsStage* physics = engine::PhysicsStage::Of(world);
    if (!camera || !physics) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vec2(screenPosition.x, screenPosition.y));
    if (!physics->Raycast(ray.origin, ray.direction, maxRaycastDist, layerMask, false, &out)) return nullptr;
    return out.gameObject();
}

engine::GameObject* SceneInput::Raycast(const engine::Vec3& screenPosition, uint32_t layerMask,
                                        engine::RaycastHit* hit) {
    if (!instance) return nullptr;
    return Raycast(instance->world(), screenPosition, layerMask, hit);
}

engine::GameObject* SceneInput::Raycast(float x, float y, uint32_t layerMask, engine::RaycastHit* hit) {
    return Raycast(engine::Vec3(x, y, 0.0f), layerMask, hit);
}

IClickable* SceneInput::ClickableAt(const engine::Vec2& position) const {
    engine::GameObject* go =
        Raycast(world(), engine::Vec3(position.x, position.y, 0.0f), layerMaskClickable, nullptr);
    // Null both when nothing was hit and when the object hit has no IClickable, so listeners must
    // accept null.
    return go ? go->GetComponent<IClickable>() : nullptr;
}

void SceneInput::OnPointerDown(engine::PointerEventData& data) {
    // Leaves before the long press clock is restarted, so a press made during the flight does not
    // start one.
    if (!CameraAtTarget()) return;
    m_pointerMoved = false;
    m_pointerDownTime = time().realtimeSinceStartup();
    // OnFrame raises the long press later, when no callback data is at hand, so the press is kept.
    m_downPointer = data;
    onPointerDown.Raise(data, ClickableAt(data.position));
}

void SceneInput::OnPointerUp(engine::PointerEventData& data) {
    // There is no camera check here: a release reaches the listeners even if its press was
    // ignored.
    m_pointerMoved = true;
    onPointerUp.Raise(data, ClickableAt(data.position));
}

void SceneInput::OnTap(const engine::PointerEventData& data) {
    if (!CameraAtTarget()) return;
    m_pointerMoved = true;
    // On a 1920x1080 screen the diagonal is about 2203 pixels, so a pointer released more than
    // about 110 pixels from its press is no tap.
    if (glm::length(data.position - data.pressPosition) * m_screenDiagonalInv > maxTapDistance) return;
    onTap.Raise(data, Raycast(world(), engine::Vec3(data.position.x, data.position.y, 0.0f),
                              layerMaskClickable, nullptr));
}

void SceneInput::OnDragBegin(const engine::PointerEventData& data) {
    if (!CameraAtTarget()) return;
    m_swipeStartTime = time().realtimeSinceStartup();
    m_swipeStartPoint = data.position;
    m_pointerMoved = true;
    onDragBegin.Raise(data, ClickableAt(data.position));
}

void SceneInput::OnDrag(engine::PointerEventData& data) {
    onDrag.Raise(data, draggedClickable());
    m_pointerMoved = true;
}

SceneInput::Direction SceneInput::ClassifySwipe(const engine::Vec2& v) {
    // The vector is a fraction of each axis: (0.3, 0.02) has length 0.30 and angle 86, so it is
    // right, while (0.2, 0.2) is long enough but at 45 degrees fits no direction.
    if (glm::length(v) < minSwipeDistance) return Direction::undef;
    // Signed angle from up: 0 up, +90 right, -90 left, +-180 down.
    const float angle = std::atan2(v.x, v.y) * 57.29578f;
    if (angle >= -maxSwipeAngle && angle <= maxSwipeAngle) return Direction::up;
    // Down lies where the angle jumps from 180 to -180, so it needs a test on either side of the
    // jump.
    if (angle >= 180.0f - maxSwipeAngle || angle <= -180.0f + maxSwipeAngle) return Direction::down;
    if (angle >= 90.0f - maxSwipeAngle && angle <= 90.0f + maxSwipeAngle) return Direction::right;
    if (angle >= -90.0f - maxSwipeAngle && angle <= -90.0f + maxSwipeAngle) return Direction::left;
    return Direction::undef;
}

void SceneInput::OnDragEnd(const engine::PointerEventData& data) {
    // Read before any event goes out, so a swipe listener that changes the dragged object does not
    // alter what onDragEnd reports.
    IClickable* dragged = draggedClickable();
    // Moving a dragable object is never also a swipe; with no object, or one that cannot be
    // dragged, the gesture may be one.
    if (!dragged || !dragged->dragable) {
        const double took = time().realtimeSinceStartup() - m_swipeStartTime;
        const engine::Vec2 drag = data.position - m_swipeStartPoint;
        const engine::Vec2 fraction(drag.x / static_cast<float>(engine::Screen::width()),
                                    drag.y / static_cast<float>(engine::Screen::height()));
        if (took <= maxSwipeDuration) {
            const Direction d = ClassifySwipe(fraction);
            if (d != Direction::undef) onSwipe.Raise(d);
        }
    }
    onDragEnd.Raise(
        data,
        Raycast(world(), engine::Vec3(data.position.x, data.position.y, 0.0f), layerMaskClickable, nullptr),
        dragged);
}

void SceneInput::OnFrame() {
    const engine::Input& input = engine::Input::Of(world());
    if (input.touchCount() == 2) {
        const engine::Touch& a = input.touches()[0];
        const engine::Touch& b = input.touches()[1];
        const float now = glm::length(a.position - b.position);
        // The previous finger distance is rebuilt by taking each touch's last movement off its
        // position. Fingers going from 400 to 510 pixels apart on a 2203 pixel diagonal give 0.05,
        // which the default zoomFactor doubles to 0.1; closing fingers give a negative value.
        const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float amount = (now - before) * m_screenDiagonalInv;
        if (amount != 0.0f) onZoom.Raise(amount * zoomFactor);
    }
    if (!m_pointerMoved && time().realtimeSinceStartup() - m_pointerDownTime > longDownDuration) {
        // Set before the event, or the long press would be raised again on the next frame.
        m_pointerMoved = true;
        const engine::Vec2 at = m_downPointer.position;
        onDownLong.Raise(m_downPointer,
                         Raycast(world(), engine::Vec3(at.x, at.y, 0.0f), layerMaskClickable, nullptr));
    }
}

const char* ToString(SceneInput::Direction direction) {
    switch (direction) {
    case SceneInput::Direction::undef:
        return "undef";
    case SceneInput::Direction::left:
        return "left";
    case SceneInput::Direction::right:
        return "right";
    case SceneInput::Direction::up:
        return "up";
    case SceneInput::Direction::down:
        return "down";
    }
    return "undef";
}
