#pragma once
// SceneCameraTool: the editor's camera gestures as an input listener: one finger pans once it has
// moved past a threshold (so a tap still reaches the scene tools), a second finger pinches to zoom,
// and lifting either finger of a pinch goes on panning with the other without a jump. Last in the
// editor router's list: the list drag and the scene tools take a touch before it does.
//
// In the editor rig; finds its EditorCameraHandler when it starts.
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/input/InputListener.h"

class EditorCameraHandler;

class SceneCameraTool : public InputListener {
public:
    float cameraMoveThreshold = 25.0f; // × screen height (pixels)
    float cameraZoomThreshold = 5.0f;  // × screen diagonal (pixels)
    engine::Ref<EditorCameraHandler> camHandler;

    void VisitFields(engine::FieldArchive& a) override;

    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

    int validMoveID() const { return m_validMoveID; }
    int validZoomID() const { return m_validZoomID; }
    bool isHandling() const { return m_isHandling; }
    bool zooming() const { return m_zooming; }
    // The pinch step (the after-frame hook; public for tests).
    void PinchStep();

protected:
    void OnStarted() override;
    void OnAfterFrame() override { PinchStep(); }

private:
    static float ScreenHeight();
    static float ScreenDiagonal();

    int m_validMoveID = -1;
    int m_validZoomID = -1;
    bool m_isHandling = false;
    bool m_zooming = false;
    engine::Vec3 m_prevMoveScreenPosition{0.0f};
    engine::Vec3 m_prevZoomScreenPosition{0.0f};
    float m_startZoomDistance = 0.0f;
    engine::Vec3 m_delta{0.0f};
};
