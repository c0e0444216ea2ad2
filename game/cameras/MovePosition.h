#pragma once
// MovePosition: one pose of the scene camera (world position, world rotation, field of view).
// The scene camera blends between two of these for every change of view; a plain value, copied
// freely, owned by whoever holds it.
#include "engine/core/Math.h"

class CameraTarget;

struct MovePosition {
    engine::Vec3 pos{0.0f};
    engine::Quat rot = engine::QuatIdentity();
    float fov = 50.0f;

    MovePosition() = default;
    MovePosition(const engine::Vec3& position, const engine::Quat& rotation, float fieldOfView)
        : pos(position), rot(rotation), fov(fieldOfView) {}
    MovePosition(const engine::Vec3& position, const engine::Vec3& eulerDegrees, float fieldOfView);
    explicit MovePosition(const CameraTarget& target);

    // Progress is limited to 0..1; rotation by normalised quaternion interpolation.
    static MovePosition Lerp(const MovePosition& from, const MovePosition& to, float progress);
};
