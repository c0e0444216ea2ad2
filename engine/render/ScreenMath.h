#pragma once
// Conversions between world, viewport (0..1) and screen (pixels, origin bottom-left, y up)
// coordinates for a perspective camera. Pure functions of the camera pose, its lens and the
// screen size, so they work the same in headless runs and in a window.
#include "engine/core/Math.h"

namespace engine {

struct Ray;

struct CameraLens {
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float aspect = 16.0f / 9.0f;
};

struct Viewport {
    float width = 1280.0f;
    float height = 720.0f;
};

namespace ScreenMath {

// World -> camera view space in the GL convention (camera looks down -z).
Mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
Mat4 ProjectionMatrix(const CameraLens& lens);

// Viewport x, y in 0..1 from the bottom-left; z = depth along the camera's forward (negative
// behind the camera).
Vec3 WorldToViewport(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Vec3& world);
Vec3 ViewportToWorld(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Vec3& viewport);
Vec3 WorldToScreen(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Viewport& vp,
                   const Vec3& world);
Vec3 ScreenToWorld(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Viewport& vp,
                   const Vec3& screen);
// Ray from the near plane through the screen point.
Ray ScreenPointToRay(const Vec3& camPos, const Quat& camRot, const CameraLens& lens, const Viewport& vp,
                     const Vec2& screen);

} // namespace ScreenMath
} // namespace engine
