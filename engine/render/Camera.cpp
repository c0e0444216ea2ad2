/*
 * Holds the lookups and view calculations of cameras, and the little that lights need. Components
 * join a LiveList when enabled and leave it when disabled, so the lookups find only enabled ones.
 * Each conversion reads the transform, the lens and, where needed, the screen size at the time of
 * the call and hands them to ScreenMath, so there is no cached matrix to refresh after a change.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenMath.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>

namespace engine {
namespace {

// Takes the worked-out aspect(), not aspectOverride, which may be 0.
CameraLens LensOf(const Camera& c) {
    return {c.fieldOfView, c.nearClipPlane, c.farClipPlane, c.aspect()};
}
Viewport ScreenViewport() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

} // namespace

// With several flagged cameras the first in the list wins; with none the result is null, even if
// other cameras are enabled.
Camera* Camera::main() {
    for (Camera* c : LiveList<Camera>::All())
        if (c->isMain) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    // Sorts a copy, so the live list keeps its order. Lower depth comes first, and cameras of
    // equal depth stay in list order.
    std::vector<Camera*> out = LiveList<Camera>::All();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    // An override of 0 or less means following the screen: 1280x720 gives about 1.78.
    if (aspectOverride > 0.0f) return aspectOverride;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = gameObject().transform();
    return ScreenMath::ViewMatrix(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix() const {
    return ScreenMath::ProjectionMatrix(LensOf(*this));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Transform& t = gameObject().transform();
    return ScreenMath::WorldToScreen(t.position(), t.rotation(), LensOf(*this), ScreenViewport(), world);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Transform& t = gameObject().transform();
    return ScreenMath::ScreenToWorld(t.position(), t.rotation(), LensOf(*this), ScreenViewport(), screen);
}

// Takes no screen size itself, but the lens still uses the screen's aspect unless it is
// overridden.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = gameObject().transform();
    return ScreenMath::WorldToViewport(t.position(), t.rotation(), LensOf(*this), world);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Transform& t = gameObject().transform();
    return ScreenMath::ViewportToWorld(t.position(), t.rotation(), LensOf(*this), viewport);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Transform& t = gameObject().transform();
    return ScreenMath::ScreenPointToRay(t.position(), t.rotation(), LensOf(*this), ScreenViewport(), screen);
}

void Camera::VisitFields(FieldArchive& a) {
    a("fieldOfView", fieldOfView);
    a("nearClipPlane", nearClipPlane);
    a("farClipPlane", farClipPlane);
    // Stores the override and not the computed aspect, so a camera that follows the screen goes on
    // doing so.
    a("aspect", aspectOverride);
    a("backgroundColor", backgroundColor);
    a("clearColor", clearColor);
    a("depth", depth);
    a("cullingMask", cullingMask);
    a("isMain", isMain);
}

void Camera::OnEnabled() {
    LiveList<Camera>::Add(this);
}
void Camera::OnDisabled() {
    LiveList<Camera>::Remove(this);
}

// Lights have no main flag: the first enabled one in the list is used, or null if there is none.
Light* Light::main() {
    const auto& all = LiveList<Light>::All();
    return all.empty() ? nullptr : all.front();
}

// Only the rotation matters here: turning the object turns the light.
Vec3 Light::direction() const {
    return gameObject().transform().forward();
}

void Light::VisitFields(FieldArchive& a) {
    a("color", color);
    a("intensity", intensity);
}

void Light::OnEnabled() {
    LiveList<Light>::Add(this);
}
void Light::OnDisabled() {
    LiveList<Light>::Remove(this);
}

} // namespace engine
