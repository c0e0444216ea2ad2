#pragma once
// JumpData and JumpAnimationData: the authored description of how an obstacle kind is jumped.
// Plain values held by each obstacle (nested in its template), read by the ridden horse when it
// approaches and takes off. The horse never changes them.
#include <cstdint>

namespace engine {
class FieldArchive;
}

// The speed profile of one jump animation: speeds are speed factors, times are seconds at
// playback speed 1 (a faster playback shortens every one of them).
struct JumpAnimationData {
    int32_t JumpAnimationIndex = 0; // value of the controller's "JumpType"
    float preJumpSpeed = 1.0f;
    float timeToPreJumpSpeed = 0.2f;
    float jumpSpeed = 1.1f;
    float jumpTimeOffset = 0.2f;
    float timeToJumpSpeed = 0.2f;
    float landJumpSpeed = 0.9f;
    float landJumpTimeOffset = 0.7f;
    float timeToLandJumpSpeed = 0.2f;

    void VisitFields(engine::FieldArchive& a);
};

struct JumpData {
    JumpAnimationData jumpAnimationData;
    float closestJumpAnimationCompensation = 0.2f;
    float preJumpAutoSpeed = 1.0f;
    float closestJumpDistance = 1.0f;
    float furthestJumpDistance = 3.0f;

    void VisitFields(engine::FieldArchive& a);

    // Where a sensor distance lies in the good window: 1 at the closest point, 0 at the
    // farthest, unclamped. A window of no width answers 0 instead of dividing by zero.
    float JumpPointFraction(float distance) const;
};
