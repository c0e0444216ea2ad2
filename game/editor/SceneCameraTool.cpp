/*
 * Turns one or two touches into camera pans and zooms. A press only claims an ID slot, with -1
 * meaning free. Held touches pan directly while one finger is down. With two down they merely
 * store positions, and PinchStep compares these once after the frame. Pan and pinch each start
 * behind their own threshold and restart their reference point there, so passing it causes no
 * jump. Releases free the slots or hand the remaining finger over to panning.
 */
#include "game/editor/SceneCameraTool.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "game/editor/EditorCameraHandler.h"

#include <cmath>

void SceneCameraTool::VisitFields(engine::FieldArchive& a) {
    a("cameraMoveThreshold", cameraMoveThreshold);
    a("cameraZoomThreshold", cameraZoomThreshold);
    a("camHandler", camHandler);
}

float SceneCameraTool::ScreenHeight() {
    return static_cast<float>(engine::Screen::height());
}

// Pythagoras over the screen size: 1920 by 1080 gives about 2203. Both the pinch threshold and the
// zoom amount are scaled by it.
float SceneCameraTool::ScreenDiagonal() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return std::sqrt(w * w + h * h);
}

void SceneCameraTool::OnStarted() {
    if (!camHandler) camHandler = gameObject().GetComponentInParent<EditorCameraHandler>(true);
}

// The first touch off the UI takes the move slot and the second the zoom slot. A third finds both
// taken and is ignored, as is a touch that began on the UI, since later calls match on ID.
bool SceneCameraTool::OnPressDown(const InputData& input) {
    if (input.IsOnUI()) return false;
    if (m_validMoveID < 0) {
        m_validMoveID = input.InputID();
        m_prevMoveScreenPosition = input.ScreenPosition();
        m_isHandling = false;
    } else if (m_validZoomID < 0 && input.InputID() != m_validMoveID) {
        m_validZoomID = input.InputID();
        m_prevZoomScreenPosition = input.ScreenPosition();
        m_startZoomDistance = glm::length(m_prevMoveScreenPosition - m_prevZoomScreenPosition);
        m_zooming = false;
    }
    return false;
}

// During a pinch this stores positions and leaves the zoom to PinchStep; zooming here would run
// once per finger, with one of the two positions still old.
bool SceneCameraTool::OnPressed(const InputData& input) {
    const int id = input.InputID();
    if (m_validMoveID >= 0 && m_validZoomID >= 0) {
        if (id == m_validMoveID) {
            m_prevMoveScreenPosition = input.ScreenPosition();
            return true;
        }
        if (id == m_validZoomID) {
            m_prevZoomScreenPosition = input.ScreenPosition();
            return true;
        }
        return false;
    }
    if (id != m_validMoveID || m_validMoveID < 0) return false;
    EditorCameraHandler* cam = camHandler.get();
    const float h = ScreenHeight();
    const engine::Vec3 current = input.ScreenPosition();
    if (!m_isHandling) {
        // Until the finger has really moved, hold the view still: this also stops a glide.
        if (glm::length(current - m_prevMoveScreenPosition) <= cameraMoveThreshold * h) {
            if (cam) cam->Move(engine::Vec3(0.0f));
            return false;
        }
        // Restarting from the current point drops the distance used up by the threshold; otherwise
        // the view would leap by that much on the first step.
        m_isHandling = true;
        m_prevMoveScreenPosition = current;
        if (cam) cam->Move(engine::Vec3(0.0f));
        return true;
    }
    // Previous minus current, so the camera goes against the finger: from x 400 to 410 gives dx =
    // -10. Screen y drives world z, and the height stays unchanged.
    const float dx = m_prevMoveScreenPosition.x - current.x;
    const float dy = m_prevMoveScreenPosition.y - current.y;
    m_delta = engine::Vec3(dx * h, 0.0f, dy * h);
    if (cam) cam->Move(m_delta);
    m_prevMoveScreenPosition = current;
    return true;
}

void SceneCameraTool::PinchStep() {
    if (m_validMoveID < 0 || m_validZoomID < 0) return;
    const float diagonal = ScreenDiagonal();
    const float d = glm::length(m_prevMoveScreenPosition - m_prevZoomScreenPosition);
    float b = m_startZoomDistance - d;
    if (!m_zooming) {
        if (std::fabs(b) <= cameraZoomThreshold * diagonal) return;
        m_zooming = true;
        b = 0.0f;
    }
    // The reference becomes the last distance, so each step zooms by the change since the previous
    // one. With a threshold of 20 and a start of 300, 310 does nothing, 325 starts with zero, and
    // 330 then gives b = -5.
    m_startZoomDistance = d;
    if (EditorCameraHandler* cam = camHandler.get()) cam->Zoom(b * diagonal);
}

bool SceneCameraTool::OnReleased(const InputData& input) {
    const int id = input.InputID();
    EditorCameraHandler* cam = camHandler.get();
    if (id == m_validZoomID && m_validZoomID >= 0) {
        m_validZoomID = -1;
        m_zooming = false;
        if (cam) cam->Zoom(0.0f);
        return true;
    }
    if (id != m_validMoveID || m_validMoveID < 0) return false;
    if (m_validZoomID < 0) {
        m_validMoveID = -1;
        m_isHandling = false;
        return true;
    }
    // The other finger goes on panning from where it is, without a jump.
    m_validMoveID = m_validZoomID;
    // m_isHandling is kept: a pan already under way continues at once, while one that had not
    // begun must still pass the move threshold.
    m_prevMoveScreenPosition = m_prevZoomScreenPosition;
    m_validZoomID = -1;
    m_zooming = false;
    if (cam) cam->Zoom(0.0f);
    return false;
}

void SceneCameraTool::CancelInput() {
    // Must come before the flags are cleared, as m_zooming tells whether a zoom is running that
    // needs stopping.
    if (m_zooming)
        if (EditorCameraHandler* cam = camHandler.get()) cam->Zoom(0.0f);
    m_validMoveID = -1;
    m_validZoomID = -1;
    m_isHandling = false;
    m_zooming = false;
}
