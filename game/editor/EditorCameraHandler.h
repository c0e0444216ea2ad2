#pragma once
// EditorCameraHandler: the course editor's camera. The orbit camera (PlayerCamera) on the editor
// rig looks at an anchor node; this handler pans the anchor over the arena (slower when zoomed in,
// gliding on after the finger lifts), turns it in fixed heading steps, feeds the orbit camera zoom
// input and switches between the normal oblique view and the top view used for ordering. The
// anchor never leaves CameraMovementExtent, so the arena stays in sight.
//
// On the editor rig of each parcours scene; lives with the scene.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/CamOptions.h"

class PlayerCamera;

class EditorCameraHandler : public engine::Component {
public:
    engine::Ref<PlayerCamera> playerCamera;
    engine::Ref<engine::GameObject> cameraOptionsParent;
    engine::Ref<CameraOptions> normalCamOptions;
    engine::Ref<CameraOptions> orderingCamOptions;
    float moveSpeed = 10.0f;
    float zoomSpeed = 10.0f;
    float friction = 100.0f;
    float minFriction = 0.05f;
    engine::Vec3 CameraMovementExtent{35.0f, 0.0f, 45.0f};
    int possibleRotations = 8;

    void VisitFields(engine::FieldArchive& a) override;

    void SetVerticalView(bool view, bool animateChange);
    void SetMaxDistance();
    void Move(const engine::Vec3& change) { Move(change, true); }
    void Move(const engine::Vec3& change, bool isControlling);
    void Rotate(bool right);
    void Zoom(float zoom);

    CameraOptions* currentCamOptions() const { return m_currentCamOptions.get(); }
    bool isVerticalView() const { return m_currentCamOptions.get() == orderingCamOptions.get(); }
    int currentRotation() const { return m_currentRotation; }
    const engine::Vec3& lastChange() const { return m_lastChange; }
    // The orbit camera is flying between views: panning, zooming and turning wait.
    bool InTransition() const;
    // One glide step (the after-frame hook; public for tests).
    void Glide(float dt);

protected:
    void OnStarted() override;
    void OnAfterFrame() override { Glide(time().deltaTime()); }
    // Before the orbit camera (1000), so it frames the anchor where this frame left it.
    int ExecutionOrder() const override { return 900; }

private:
    float HeadingStep() const;
    void ApplyHeading();

    engine::Ref<CameraOptions> m_currentCamOptions;
    int m_currentRotation = 0;
    engine::Vec3 m_lastChange{0.0f};
    bool m_flagForInertia = false;
};
