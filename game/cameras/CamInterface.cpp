/*
 * Gives CamControl access to the rig's transform and its camera. Every setter silently does
 * nothing while `locked`, and those for position, rotation and zoom also depend on the rig's type,
 * so a caller has to read the value back to know whether it was taken.
 */
#include "game/cameras/CamInterface.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldArchive.h"

bool ParseEnumName(std::string_view text, CamInterface::CamType& out) {
    auto v = engine::ParseEnum<CamInterface::CamType>(text);
    if (v) out = *v;
    return v.has_value();
}

std::string_view EnumToName(CamInterface::CamType value) {
    return engine::ToName(value);
}

void CamInterface::OnCreated() {
    if (!cam) cam = engine::Ref<engine::Camera>(GetComponentInChildren<engine::Camera>(true));
    if (engine::GameObject* box = area.get()) {
        const engine::Vec3 c = box->transform().position();
        const engine::Vec3 s = box->transform().lossyScale();
        // The rect lies on the ground, so its y is world z. A box centred at x = 10 with scale 4
        // gives a start of 8 and a width of 4, hence limits of 8 and 12.
        moveRect = {c.x - s.x / 2.0f, c.z - s.z / 2.0f, s.x, s.z};
        hasArea = true;
        box->SetActive(false);
    }
}

engine::Vec3 CamInterface::position() const {
    return transform().position();
}

void CamInterface::SetPosition(const engine::Vec3& p) {
    if (!locked && type == CamType::free) transform().SetPosition(p);
}

engine::Quat CamInterface::orientation() const {
    return transform().rotation();
}

// Accepted for orbit rigs too, unlike SetRotation.
void CamInterface::SetOrientation(const engine::Quat& q) {
    if (!locked && (type == CamType::free || type == CamType::orbit)) transform().SetRotation(q);
}

engine::Vec3 CamInterface::rotation() const {
    return transform().eulerAngles();
}

void CamInterface::SetRotation(const engine::Vec3& euler) {
    if (!locked && type == CamType::free) transform().SetEulerAngles(euler);
}

float CamInterface::fov() const {
    const engine::Camera* c = cam.get();
    return c ? c->fieldOfView : 50.0f;
}

void CamInterface::SetFov(float value) {
    if (locked) return;
    if (engine::Camera* c = cam.get()) c->fieldOfView = engine::Clamp(value, kMinFov, kMaxFov);
}

// The inverse of SetZoomLevel: with maxZoom 8, level 0.5 puts the camera at local z 4, and 4 / 8
// reads back as 0.5. A maxZoom of 0 would divide by zero, so it counts as level 0.
float CamInterface::zoomLevel() const {
    const engine::Camera* c = cam.get();
    if (!c || maxZoom == 0.0f) return 0.0f;
    return c->transform().localPosition().z / maxZoom;
}

void CamInterface::SetZoomLevel(float level) {
    if (locked || type != CamType::free) return;
    if (engine::Camera* c = cam.get()) c->transform().SetLocalPosition({0.0f, 0.0f, maxZoom * level});
}

// Prefers the camera's own world heading, so drags match what is seen even if the camera is turned
// against the rig.
float CamInterface::GetViewRotation() const {
    const engine::Camera* c = cam.get();
    return c ? c->transform().eulerAngles().y : transform().eulerAngles().y;
}

void CamInterface::VisitFields(engine::FieldArchive& a) {
    a("cam", cam);
    // "type" names the component in content, so the field is written under another key.
    a("camType", type);
    a("area", area);
    a("maxZoom", maxZoom);
    a("moveFactor", moveFactor);
    a("moveSpeed", moveSpeed);
    a("zoomSpeed", zoomSpeed);
    a("locked", locked);
}
