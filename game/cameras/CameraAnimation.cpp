/*
 * Turns a camera anchor about the vertical axis and derives its place between two end nodes from
 * the same heading. OnStarted sets the first heading; OnFrame passes the frame time to Advance,
 * which does the turning and sliding.
 */
#include "game/cameras/CameraAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/CamOptions.h"

#include <cmath>

void CameraAnimation::VisitFields(engine::FieldArchive& a) {
    a("cameraTarget", cameraTarget);
    a("end0", end0);
    a("end1", end1);
    a("startRotation", startRotation);
    a("rotationSpeed", rotationSpeed);
    a("offset", offset);
}

void CameraAnimation::OnStarted() {
    currentRotation = startRotation;
    if (CameraOptions* anchor = cameraTarget.get())
        anchor->transform().SetEulerAngles(engine::Vec3(0.0f, startRotation, 0.0f));
}

void CameraAnimation::Advance(float dt) {
    CameraOptions* anchor = cameraTarget.get();
    if (!anchor) return;
    engine::Transform& t = anchor->transform();
    currentRotation += dt * rotationSpeed;
    t.SetEulerAngles(engine::Vec3(0.0f, currentRotation, 0.0f));
    currentRotation = t.eulerAngles().y; // read back, so it stays within 0..360
    const engine::GameObject* a = end0.get();
    const engine::GameObject* b = end1.get();
    // With either end missing the anchor still turns, but stays where it is.
    if (!a || !b) return;
    // Maps the sine from -1..1 to 0..1. With offset 90, heading 0 gives 1 (end1), 90 gives 0.5 and
    // 180 gives 0 (end0).
    const float s = engine::Clamp01((std::sin((currentRotation + offset) * engine::kDeg2Rad) + 1.0f) * 0.5f);
    const engine::Vec3 from = a->transform().position();
    t.SetPosition(from + (b->transform().position() - from) * s);
}

void CameraAnimation::OnFrame() {
    Advance(time().deltaTime());
}
