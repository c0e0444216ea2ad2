#pragma once
// Scalar and vector helpers with the exact thresholds gameplay code relies on (the 1e-5
// normalise cut-off, the 1e-15 angle cut-off, the float tolerance comparison). Free functions,
// no state; all angles are in degrees.
#include "engine/core/Math.h"

#include <cstdint>
#include <limits>

namespace engine {

// Smallest positive float (a denormal), as used by "above the smallest positive float" tests.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Vectors no longer than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Below this product of lengths an angle between vectors reads as 0.
inline constexpr float kAngleEpsilon = 1e-15f;

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// Interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Like Lerp, but takes the short way round the circle.
float LerpAngle(float a, float b, float t);

float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// MoveTowards on angles; arrives at the target taken the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);

// Critically damped approach of `target` (stable for any step length). `velocity` is the caller's
// state between calls; `smoothTime` is roughly the time to reach the target (at least 1e-4);
// `deltaTime` is the step. The result never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
// The same on angles: approaches `target` the short way round (the result is not wrapped).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

// Shortest signed difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
// t wrapped into [0, length] (a non-negative remainder).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// Equal within float tolerance: |a - b| < max(1e-6 * max(|a|, |b|), 8 * kEpsilon).
bool Approximately(float a, float b);
// +1 for zero and positive values, -1 for negative ones.
float Sign(float value);

// Half-way cases go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float RoundHalfToEven(float value);
double RoundHalfToEven(double value);
// Integer conversions saturate at the int range; NaN gives 0.
int FloorToInt(float value);
int CeilToInt(float value);
int RoundToInt(float value);        // halves to even
int64_t RoundToInt64(double value); // halves to even

// Unit vector, or the zero vector when the length is at most kNormalizeEpsilon.
Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);
// Unsigned angle in degrees [0, 180]; 0 when the product of the lengths is below kAngleEpsilon.
float Angle(const Vec3& from, const Vec3& to);
float Angle(const Vec2& from, const Vec2& to);
// Angle from `from` to `to` with the sign of dot(axis, cross(from, to)) (+ when that is 0).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
float SignedAngle(const Vec2& from, const Vec2& to);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);

} // namespace engine
