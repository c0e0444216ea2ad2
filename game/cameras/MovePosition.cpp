/*
 * Builds camera poses from Euler angles or a CameraTarget and blends two of them.
 */
#include "game/cameras/MovePosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "game/cameras/CameraTarget.h"

MovePosition::MovePosition(const engine::Vec3& position, const engine::Vec3& eulerDegrees, float fieldOfView)
    : pos(position), rot(engine::QuatFromEuler(eulerDegrees)), fov(fieldOfView) {}

MovePosition::MovePosition(const CameraTarget& target)
    : pos(target.transform().position()), rot(target.transform().rotation()), fov(target.fov) {}

MovePosition MovePosition::Lerp(const MovePosition& from, const MovePosition& to, float progress) {
    const float t = engine::Clamp01(progress);
    MovePosition out;
    out.pos = from.pos + (to.pos - from.pos) * t;
    out.fov = from.fov + (to.fov - from.fov) * t;
    // The short way round: flip the goal into the start's hemisphere before blending.
    engine::Quat goal = to.rot;
    // A quaternion and its negative are the same rotation, so the flip changes only the path
    // taken.
    if (glm::dot(from.rot, goal) < 0.0f) goal = -goal;
    engine::Quat blended = from.rot * (1.0f - t) + goal * t;
    const float len = glm::length(blended);
    // Blending shortens the quaternion, so it is scaled back to unit length; a length near zero
    // cannot be divided by, and the goal rotation is used instead.
    out.rot = len > 1e-6f ? blended / len : to.rot;
    return out;
}
