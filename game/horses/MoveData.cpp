/*
 * Does the yaw arithmetic for horses moving on the ground plane and copies a place to and from a
 * Transform. Angles are in degrees and normally kept within -180..180; OptimizeMoveAngles leaves
 * that range on purpose so that plain number blending takes the short way.
 */
#include "game/horses/MoveData.h"

#include "engine/core/Transform.h"

#include <cmath>

// 540 becomes 180. Both 180 and -180 are left as they are, so one heading can have two values.
// Infinity would never leave the loops, hence the check before them.
float MoveData::LimitAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

// From 170 to -170 the raw difference is 340, which wraps to -20 and gives 20.
float MoveData::DiffAngle(float angle) const {
    return std::fabs(LimitAngle(rot - angle));
}

float MoveData::CalculateAngle(const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec2 d{to.x - from.x, to.z - from.z};
    const float len = glm::length(d);
    d = len > 1e-5f ? d / len : engine::Vec2{0.0f, 0.0f};
    // atan2 counts from +x towards +z, yaw from +z towards +x, hence the sign change and the
    // quarter turn: +x gives 0 and becomes 90, +z gives 90 and becomes 0.
    return LimitAngle(-std::atan2(d.y, d.x) * engine::kRad2Deg + 90.0f);
}

void MoveData::OptimizeMoveAngles(MoveData& start, MoveData& target, float moveRotation, float moveDuration,
                                  float rotationDuration) {
    // Each pass moves start by a whole turn towards target, so a handful of passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        // A walk at least as long as two turns has a heading of its own between start and target,
        // so both yaws are brought near `moveRotation`. In a shorter one only start and target
        // count: 170 to -170 makes start -190, a turn of 20.
        if (moveDuration >= 2.0f * rotationDuration) {
            if (moveRotation > 0.0f) {
                if (start.rot < moveRotation - 180.0f) start.rot += 360.0f;
                if (target.rot < moveRotation - 180.0f) target.rot += 360.0f;
            } else if (moveRotation < 0.0f) {
                if (start.rot > moveRotation + 180.0f) start.rot -= 360.0f;
                if (target.rot > moveRotation + 180.0f) target.rot -= 360.0f;
            }
        } else {
            if (target.rot > 90.0f && start.rot < -90.0f) start.rot += 360.0f;
            if (target.rot < -90.0f && start.rot > 90.0f) start.rot -= 360.0f;
        }
        const float diff = start.rot - target.rot;
        if (std::fabs(diff) <= 180.0f) return;
        start.rot += diff > 180.0f ? -360.0f : 360.0f;
    }
}

// Compares the plain numbers without wrapping: 170 to -170 gives -1, but after the shift to -190
// it gives 1.
float MoveData::GetTurnDirection(float from, float to) {
    if (from > to) return -1.0f;
    if (from < to) return 1.0f;
    return 0.0f;
}

void MoveData::Set(const engine::Vec3& p, const engine::Vec3& euler, bool ignore) {
    pos = p;
    rot = LimitAngle(euler.y);
    ignoreOrientation = ignore;
}

void MoveData::Extract(const engine::Transform& t) {
    pos = t.position();
    rot = LimitAngle(t.eulerAngles().y);
}

// Pitch and roll are set to zero, so the horse stands upright whatever the Transform held before.
void MoveData::Apply(engine::Transform& t) const {
    t.SetPosition(pos);
    t.SetEulerAngles({0.0f, rot, 0.0f});
}
