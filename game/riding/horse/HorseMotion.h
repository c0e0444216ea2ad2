#pragma once
// HorseMotion: the ridden horse's movement rules as pure functions of plain values (approach
// geometry against the next obstacle, the heading pull, the speed rule, the jump indicator's
// value). PlayerController calls them each physics step; tests call them directly. No state.
#include "engine/core/Math.h"
#include "game/riding/obstacles/JumpData.h"

// Tuning of the approach, copied from the PlayerController's fields.
struct ApproachTuning {
    float autoHeadingDistanceBegin = 1.0f;
    float autoHeadingDistanceEnd = 4.0f;
    float obstacleTrackDistanceSqr = 9.0f;
    float obstacleTrackAngle = 50.0f;
    float jumpUncertainty = 0.05f;
};

// The horse's relation to the next obstacle. All zero / false without one.
struct ApproachGeometry {
    bool hasObstacle = false;
    float d = 0.0f;       // distance along the obstacle's axis
    float u = 0.0f;       // degrees off the obstacle's axis
    float r = 0.0f;       // squared horizontal distance
    engine::Vec3 p{0.0f}; // horizontal direction obstacle -> horse, unit or zero
    engine::Vec3 h{0.0f}; // horizontal heading of the horse, unit or zero
    bool facing = false;  // the horse runs in the obstacle's jump direction
    float c = 0.0f;       // 0..1 strength of the heading pull
    bool insideValidJumpArea = false;
    float uncertainty = 0.0f; // distance at each end of the window that is uncertain
};

// Validity the jump indicator shows; same values as the indicator's own enumeration.
enum class JumpQuality : int32_t { Fail = 0, Pass = 1, Uncertain = 2 };

struct IndicatorReading {
    float value = 0.0f;
    JumpQuality validity = JumpQuality::Fail;
    bool fadeIn = false; // false: leave the fade as it is (too close)
};

namespace HorseMotion {

// P horse position, H horse forward, O obstacle position, F obstacle forward (jump direction).
ApproachGeometry ComputeApproach(const ApproachTuning& tuning, const engine::Vec3& P, const engine::Vec3& H,
                                 const engine::Vec3& O, const engine::Vec3& F, const JumpData& jump);

// Extra turn rate (degrees per second) drawing the horse toward the obstacle's centre; a hard
// steer (|turn| near 1) overrides it.
float HeadingPull(const ApproachGeometry& g, float turn, float autoHeadingStrength);

// The turn (-1..1, + is right) that brings a horse at `position` heading `forward` onto the
// approach of an obstacle at `obstacle` jumped along `jumpDirection`: toward a point on the
// obstacle's axis in front of it, closer as the horse comes in, so it arrives straight. Used by
// a horse that lost its way to find it back by itself.
float WayBackTurn(const engine::Vec3& position, const engine::Vec3& forward, const engine::Vec3& obstacle,
                  const engine::Vec3& jumpDirection);

struct SpeedRule {
    float movementAcceleration = 2.0f;
    float movementDeceleration = 4.0f;
};

// One step of speed control outside a jump. `turnLimit` is the highest speed the current turn
// allows; the approach pull applies when `approachPull` is set, toward `preJumpAutoSpeed`.
// Returns the new speed; `braking` tells whether the brake acted.
float StepSpeed(float currentSpeed, float move, float turnLimit, bool approachPull, float preJumpAutoSpeed,
                const SpeedRule& rule, float dt, bool& braking);

// Whether the approach pull acts: facing, and nearer than 1.25 times the farthest good distance.
bool ApproachPullActive(const ApproachGeometry& g, const JumpData& jump);

// The indicator for a sensor distance, given the window [closest, furthest] and the uncertain
// margin at each end. A window of no width gives the value 1 at and below the closest point.
IndicatorReading IndicatorFor(float distance, float closest, float furthest, float uncertainty);

// Playback speed of a jump started at `jumpPointNormalized` (clamped to 0..1, NaN counts as 0).
float JumpPlaybackSpeed(const JumpData& jump, float jumpPointNormalized);

} // namespace HorseMotion
