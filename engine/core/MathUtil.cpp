/*
 * Scalar, angle, vector and colour helpers that build on each other, so a change low down spreads
 * upwards. Clamp sits under the interpolations, and Repeat under DeltaAngle, which lets the angle
 * versions of lerp, move and damp work on plain numbers. The integer conversions all finish in
 * Saturate. The damping pair alone writes to an argument, the caller's velocity.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, 7.5 gives -2.5 / -10 =
    // 0.25.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 diff = target - current;
    const float sqrDist = glm::dot(diff, diff);
    // Squaring loses the sign of maxDelta, so a negative step is kept out of that test and moves
    // away from the target. The zero test prevents 0/0 below.
    if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
    return current + diff / std::sqrt(sqrDist) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Inside the step the caller's own target comes back: 350 towards 10 by 30 gives 10. Otherwise
    // the result runs on from current, unwrapped: by 20 it is 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring, integrated with a Padé-style approximation of exp(-omega dt) so
    // that long frames stay stable.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // Limiting the distance the spring sees limits its speed; the infinite default leaves it free.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // Both results need the old velocity, so temp is taken before it is overwritten. From 0 to 10
    // at rest, smoothTime 1, deltaTime 0.5: omega 2, decay 0.368, temp -10, velocity 7.37, output
    // 10 - 20 * 0.368 = 2.63.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target. Arriving exactly also lands here; the velocity is then zero (the
    // textbook form divides by the step here, which reads 0/0 on a zero-length frame).
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime,
                      maxSpeed);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. Exactly 180 stays
    // positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Repeat(float t, float length) {
    // floor rounds down, so -30 over 360 gives 330. The clamp absorbs rounding at the ends; a zero
    // length yields NaN.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

bool Approximately(float a, float b) {
    // The test is strict, so the kEpsilon term is what lets 0 equal 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

namespace {
template <typename T> T HalfToEven(T value) {
    if (!std::isfinite(value)) return value;
    const T lower = std::floor(value);
    const T frac = value - lower;
    if (frac < T(0.5)) return lower;
    if (frac > T(0.5)) return lower + T(1);
    // For -2.5, lower is -3, which is odd, so the result is -2.
    return std::fmod(lower, T(2)) == T(0) ? lower : lower + T(1);
}

template <typename Int, typename T> Int Saturate(T value) {
    if (std::isnan(value)) return 0;
    // Casting an out-of-range value is undefined, so the limits are tested first. The int64_t
    // maximum becomes 2^63 as a double, one too many, so equality must saturate too.
    if (value <= static_cast<T>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= static_cast<T>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}
} // namespace

float RoundHalfToEven(float value) {
    return HalfToEven(value);
}
double RoundHalfToEven(double value) {
    return HalfToEven(value);
}
int FloorToInt(float value) {
    // The int maximum is exact in double but not in float.
    return Saturate<int>(std::floor(static_cast<double>(value)));
}
int CeilToInt(float value) {
    return Saturate<int>(std::ceil(static_cast<double>(value)));
}
int RoundToInt(float value) {
    return Saturate<int>(HalfToEven(static_cast<double>(value)));
}
int64_t RoundToInt64(double value) {
    return Saturate<int64_t>(HalfToEven(value));
}

Vec3 Normalize(const Vec3& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec3(0.0f);
}

Vec2 Normalize(const Vec2& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : Vec2(0.0f);
}

namespace {
template <typename V> float AngleBetween(const V& from, const V& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < kAngleEpsilon) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    const float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}
} // namespace

float Angle(const Vec3& from, const Vec3& to) {
    return AngleBetween(from, to);
}
float Angle(const Vec2& from, const Vec2& to) {
    return AngleBetween(from, to);
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float SignedAngle(const Vec2& from, const Vec2& to) {
    // From +x to +y gives +90; exactly opposite vectors have a zero cross product and give +180.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < kEpsilon) return Vec3(0.0f);
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) gives (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
