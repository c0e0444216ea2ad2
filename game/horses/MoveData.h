#pragma once
// MoveData: a paddock horse's place on the ground (position and yaw in degrees) and the angle
// arithmetic its walks and turns are made of. Yaw 0 looks along +z, 90 along +x. A plain value.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

struct MoveData {
    engine::Vec3 pos{0.0f};
    float rot = 0.0f;
    bool ignoreOrientation = true;

    MoveData() = default;
    explicit MoveData(const engine::Vec3& p) : pos(p) {}
    MoveData(const engine::Vec3& p, float r, bool ignore = true)
        : pos(p), rot(r), ignoreOrientation(ignore) {}

    // Into -180..180 by whole turns.
    static float LimitAngle(float angle);
    // The size of the turn from this yaw to `angle`, 0..180.
    float DiffAngle(float angle) const;
    // Heading from `from` to `to` on the ground plane (0 for points on top of each other).
    static float CalculateAngle(const engine::Vec3& from, const engine::Vec3& to);
    // Shifts the yaws by whole turns so that blending start -> target turns the short way.
    static void OptimizeMoveAngles(MoveData& start, MoveData& target, float moveRotation, float moveDuration,
                                   float rotationDuration);
    static float GetTurnDirection(float from, float to);

    void Set(const engine::Vec3& p, const engine::Vec3& euler, bool ignore);
    void Extract(const engine::Transform& t);
    void Apply(engine::Transform& t) const;
};
