#pragma once
// CameraAnimation: slowly moves a camera anchor for the course selection and pre-start views. The
// anchor turns round continuously while sliding back and forth between two end nodes, once per
// turn. Lives in the parcours scene with its anchor.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CameraOptions;

class CameraAnimation : public engine::Component {
public:
    engine::Ref<CameraOptions> cameraTarget;
    engine::Ref<engine::GameObject> end0;
    engine::Ref<engine::GameObject> end1;
    float startRotation = 90.0f;
    float rotationSpeed = 0.0f; // degrees per second
    float offset = 90.0f;
    float currentRotation = 0.0f;

    // One step of the movement (the frame hook).
    void Advance(float dt);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;
    void OnFrame() override;
};
