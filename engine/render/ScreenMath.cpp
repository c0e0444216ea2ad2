/*
 * Converts between world, viewport and screen coordinates for a camera given by position, rotation
 * and lens. The camera looks along its local +z, and the z of viewport and screen points is the
 * depth along that axis. Viewport (0, 0) is the bottom left and (1, 1) the top right; the screen
 * versions scale this by the viewport size, so y grows upwards.
 */
#include "engine/render/ScreenMath.h"

#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::ScreenMath {
namespace {

float SafeDepth(float z) {
    // A point exactly in the camera's plane has no projection; nudge it so the answer stays finite.
    constexpr float kEps = 1e-6f;
    if (std::fabs(z) >= kEps) return z;
    return z < 0.0f ? -kEps : kEps;
}

float TanHalf(const CameraLens& lens) {
    return std::tan(lens.fieldOfView * 0.5f * kDeg2Rad);
}

} // namespace

Mat4 ViewMatrix(const Vec3& position, const Quat& rotation) {
    const Mat4 camToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    // glm::perspective expects the view direction along -z, so z is flipped after moving into
    // camera space.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

Mat4 ProjectionMatrix(const CameraLens& lens) {
    // Out-of-range clips are replaced to keep the projection finite: near 0 and far 0 become
    // 0.0001 and 0.0011.
    const float nearClip = lens.nearClip > 1e-4f ? lens.nearClip : 1e-4f;
    const float farClip = lens.farClip > nearClip + 1e-3f ? lens.farClip : nearClip + 1e-3f;
    const float aspect = lens.aspect > 1e-4f ? lens.aspect : 1.0f;
    return glm::perspective(lens.fieldOfView * kDeg2Rad, aspect, nearClip, farClip);
}

Vec3 WorldToViewport(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Vec3& world) {
    const Vec3 local = glm::inverse(camRot) * (world - camPos);
    const float z = SafeDepth(local.z);
    const float t = TanHalf(lens);
    // With a 90 degree field of view and aspect 1, local (1, 0, 2) gives ndcX 0.5 and viewport x
    // 0.75.
    const float ndcX = local.x / (z * t * lens.aspect);
    const float ndcY = local.y / (z * t);
    // Returns the unadjusted depth, so a negative z tells the caller the point is behind the
    // camera.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vec3 ViewportToWorld(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Vec3& viewport) {
    const float t = TanHalf(lens);
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const float d = viewport.z;
    const Vec3 local(ndcX * t * lens.aspect * d, ndcY * t * d, d);
    return camPos + camRot * local;
}

Vec3 WorldToScreen(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Viewport& vp,
                   const Vec3& world) {
    const Vec3 v = WorldToViewport(camPos, camRot, lens, world);
    return {v.x * vp.width, v.y * vp.height, v.z};
}

Vec3 ScreenToWorld(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Viewport& vp,
                   const Vec3& screen) {
    const Vec3 v(screen.x / vp.width, screen.y / vp.height, screen.z);
    return ViewportToWorld(camPos, camRot, lens, v);
}

Ray ScreenPointToRay(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Viewport& vp,
                     const Vec2& screen) {
    const float t = TanHalf(lens);
    const float ndcX = screen.x / vp.width * 2.0f - 1.0f;
    const float ndcY = screen.y / vp.height * 2.0f - 1.0f;
    const Vec3 localDir(ndcX * t * lens.aspect, ndcY * t, 1.0f);
    Ray ray;
    // localDir has z 1, so this scaling puts the origin on the near plane; a normalised direction
    // would fall short of it off centre.
    ray.origin = camPos + camRot * (localDir * lens.nearClip);
    ray.direction = glm::normalize(camRot * localDir);
    return ray;
}

} // namespace engine::ScreenMath
