/*
 * Computes steering, speed and jump feedback from positions and tuning values alone.
 * ComputeApproach builds the geometry that HeadingPull and ApproachPullActive read, and the
 * latter's answer is meant for StepSpeed's approachPull. The indicator, playback speed and
 * way-back turn stand apart and take plain values. Degenerate vectors and non-finite numbers are
 * mostly turned into neutral results.
 */
#include "game/riding/horse/HorseMotion.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace HorseMotion {

using engine::Vec3;

namespace {

Vec3 Horizontal(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// clamp that never lets NaN through.
float SafeClamp(float v, float lo, float hi) {
    // Infinity goes to the matching bound; NaN fails the comparison and so becomes lo.
    if (!std::isfinite(v)) return v > 0.0f ? hi : lo;
    return std::clamp(v, lo, hi);
}

} // namespace

ApproachGeometry ComputeApproach(const ApproachTuning& t, const Vec3& P, const Vec3& H, const Vec3& O,
                                 const Vec3& F, const JumpData& jump) {
    ApproachGeometry g;
    g.hasObstacle = true;
    const Vec3 D = P - O;
    Vec3 A{0.0f};
    // Splits off the part of the offset along the jump axis. Obstacle at the origin, F = (0,0,1),
    // horse at (1,0,-4): A = (0,0,-4), d = 4, u is about 14 degrees and r = 17. As a length, d
    // does not tell front from behind.
    if (glm::dot(F, F) > engine::kNormalizeEpsilon * engine::kNormalizeEpsilon) A = engine::Project(D, F);
    A.y = 0.0f;
    g.d = glm::length(A);
    const Vec3 Dh = Horizontal(D);
    g.u = engine::Angle(A, Dh);
    g.r = glm::dot(Dh, Dh);
    g.p = engine::Normalize(Dh);
    g.h = engine::Normalize(Horizontal(H));
    g.facing = glm::dot(g.h, F) > 0.0f;
    // A ramp of no length would divide by zero: no pull then.
    g.c = t.autoHeadingDistanceEnd > 0.0f
              ? SafeClamp((g.d - t.autoHeadingDistanceBegin) / t.autoHeadingDistanceEnd, 0.0f, 1.0f)
              : 0.0f;
    // Near the obstacle a small sideways offset already makes a large angle, so being close enough
    // is accepted in place of the angle.
    g.insideValidJumpArea = g.facing && (g.u <= t.obstacleTrackAngle || g.r <= t.obstacleTrackDistanceSqr);
    g.uncertainty = (jump.furthestJumpDistance - jump.closestJumpDistance) * t.jumpUncertainty;
    return g;
}

float HeadingPull(const ApproachGeometry& g, float turn, float autoHeadingStrength) {
    const float angle = engine::Angle(g.p, g.h);
    // p points from obstacle to horse, so a horse heading straight at the obstacle has an angle of
    // 180 and no error.
    const float error = 180.0f - angle;
    const float sign = glm::cross(g.p, g.h).y >= 0.0f ? 1.0f : -1.0f;
    // Steering weakens the pull by its square: a turn of 0.5 leaves 75 percent, full steer none.
    // This relies on turn staying within -1..1.
    return (1.0f - std::fabs(turn * turn)) * g.c * autoHeadingStrength * sign * error;
}

bool ApproachPullActive(const ApproachGeometry& g, const JumpData& jump) {
    return g.hasObstacle && g.facing && g.d < jump.furthestJumpDistance * 1.25f;
}

float StepSpeed(float current, float move, float turnLimit, bool approachPull, float preJumpAutoSpeed,
                const SpeedRule& rule, float dt, bool& braking) {
    // Zero counts as running on, so letting go of the buttons does not slow the horse; only a
    // negative move brakes.
    if (move >= 0.0f) {
        braking = false;
        float target = turnLimit;
        if (approachPull) {
            const float approach =
                engine::MoveTowards(current, preJumpAutoSpeed, rule.movementAcceleration * dt);
            // The turn limit still wins over the approach speed. At speed 5, limit 6, approach
            // speed 4, acceleration 2 and dt 0.02, the approach gives 4.96, which is returned
            // directly below.
            target = std::min(target, approach);
        }
        // Slowing for a turn is immediate, gaining speed is gradual.
        if (target <= current) return target;
        return engine::MoveTowards(current, target, rule.movementAcceleration * dt);
    }
    braking = true;
    return engine::MoveTowards(current, 0.0f, rule.movementDeceleration * dt);
}

IndicatorReading IndicatorFor(float distance, float closest, float furthest, float uncertainty) {
    IndicatorReading out;
    if (distance < closest) {
        out.value = 1.0f;
        out.validity = JumpQuality::Fail;
        out.fadeIn = false;
        return out;
    }
    if (distance > furthest)
        out.validity = JumpQuality::Fail;
    else if (distance >= closest + uncertainty && distance <= furthest - uncertainty)
        out.validity = JumpQuality::Pass;
    else
        out.validity = JumpQuality::Uncertain;
    // The value falls over three window widths. For a window of 2 to 4, distance 3 gives 1 - 1/6,
    // about 0.83, and distance 8 gives 0.
    const float window = 3.0f * (furthest - closest);
    const float fraction = window > 0.0f ? std::max(distance - closest, 0.0f) / window : 0.0f;
    out.value = 1.0f - (std::isfinite(fraction) ? fraction : 0.0f);
    out.fadeIn = true;
    return out;
}

float JumpPlaybackSpeed(const JumpData& jump, float jumpPointNormalized) {
    const float t = std::isfinite(jumpPointNormalized) ? std::clamp(jumpPointNormalized, 0.0f, 1.0f) : 0.0f;
    return 1.0f + jump.closestJumpAnimationCompensation * t;
}

float WayBackTurn(const engine::Vec3& position, const engine::Vec3& forward, const engine::Vec3& obstacle,
                  const engine::Vec3& jumpDirection) {
    // How far in front of the obstacle the horse lines up, and the heading error of a full turn.
    constexpr float kLineUpLead = 8.0f;
    constexpr float kFullTurnError = 35.0f;
    auto flat = [](engine::Vec3 v) {
        v.y = 0.0f;
        return v;
    };
    engine::Vec3 f = flat(jumpDirection);
    const float lf = glm::length(f);
    f = lf > 1e-5f ? f / lf : engine::Vec3(0.0f, 0.0f, 1.0f);
    const float ahead = -glm::dot(flat(position - obstacle), f); // > 0 in front of the obstacle
    // Aims 0.6 of the way out, up to 8: from 10 ahead the target lies 6 before the obstacle. A
    // horse level with or past it aims at the full 8, to come round for another approach.
    const float lead = ahead > 0.0f ? std::clamp(0.6f * ahead, 0.0f, kLineUpLead) : kLineUpLead;
    const engine::Vec3 toTarget = flat(obstacle - f * lead - position);
    const engine::Vec3 heading = flat(forward);
    const float lt = glm::length(toTarget), lh = glm::length(heading);
    // With no distance to cover or no horizontal heading there is no direction to compare, so the
    // horse goes straight. The negated tests catch NaN too.
    if (!(lt > 1e-4f) || !(lh > 1e-4f)) return 0.0f;
    const engine::Vec3 a = heading / lh, b = toTarget / lt;
    const float sign = glm::cross(a, b).y >= 0.0f ? 1.0f : -1.0f;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float error = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * engine::kRad2Deg;
    // The turn grows with the error and saturates: 17.5 degrees gives 0.5, 35 or more gives 1.
    const float turn = std::clamp(sign * error / kFullTurnError, -1.0f, 1.0f);
    return std::isfinite(turn) ? turn : 0.0f;
}

} // namespace HorseMotion
