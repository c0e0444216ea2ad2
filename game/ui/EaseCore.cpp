/*
 * Computes the value of a transition at one moment: the time is scaled by the duration, bent by
 * the family's formula, then stretched by c and shifted by b. The OutIn forms share one helper
 * that joins their family's Out and In curves at the midpoint, while the InOut forms carry their
 * own two-part formulas. Nothing is kept between calls, so equal arguments give equal results.
 * Apart from Invalid the curves divide by d, so d must not be zero and t belongs between 0 and d;
 * GenericTypeEaser answers both edges itself and asks a curve only in between.
 */
#include "game/ui/EaseCore.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 2.0f * kPi;

// Float overloads only: the curves must not drift into double arithmetic.
float Pow2(float exponent) {
    return std::pow(2.0f, exponent);
}

// "OutIn": the Out curve over the first half (to the midpoint), the In curve over the second.
float OutIn(Ease out, Ease in, float t, float b, float c, float d) {
    // Doubling t lets each half run its curve over the full d, for half the change. With Quad, b =
    // 0, c = 10, d = 2: t = 0.5 calls out(1, 0, 5, 2) = 3.75, and t = 1.5 calls in(1, 5, 5, 2) =
    // 6.25.
    if (t < d / 2.0f) return out(t * 2.0f, b, c / 2.0f, d);
    return in(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

// Position is the enumeration value, so a name added to EaseType needs its entry at the same place
// here; a missing last entry would be a null pointer.
const char* const kEaseTypeNames[kEaseTypeCount] = {
    "Linear",          "ExpoEaseOut",      "ExpoEaseIn",       "ExpoEaseInOut",  "ExpoEaseOutIn",
    "CircEaseOut",     "CircEaseIn",       "CircEaseInOut",    "CircEaseOutIn",  "QuadEaseOut",
    "QuadEaseIn",      "QuadEaseInOut",    "QuadEaseOutIn",    "SineEaseOut",    "SineEaseIn",
    "SineEaseInOut",   "SineEaseOutIn",    "CubicEaseOut",     "CubicEaseIn",    "CubicEaseInOut",
    "CubicEaseOutIn",  "QuartEaseOut",     "QuartEaseIn",      "QuartEaseInOut", "QuartEaseOutIn",
    "QuintEaseOut",    "QuintEaseIn",      "QuintEaseInOut",   "QuintEaseOutIn", "ElasticEaseOut",
    "ElasticEaseIn",   "ElasticEaseInOut", "ElasticEaseOutIn", "BounceEaseOut",  "BounceEaseIn",
    "BounceEaseInOut", "BounceEaseOutIn",  "BackEaseOut",      "BackEaseIn",     "BackEaseInOut",
    "BackEaseOutIn",   "Invalid",
};

} // namespace

const char* EaseTypeName(EaseType type) {
    const auto index = static_cast<int32_t>(type);
    // The signed index lets this catch negative values as well as those past the end.
    if (index < 0 || index >= kEaseTypeCount) return "unknown";
    return kEaseTypeNames[index];
}

float EaseCore::Linear(float t, float b, float c, float d) {
    return c * t / d + b;
}

// Expo ---------------------------------------------------------------------------------------

float EaseCore::ExpoEaseOut(float t, float b, float c, float d) {
    // The formula alone would stop at 1 - 2^-10, about 0.999 of the change, so the end is answered
    // exactly.
    if (t == d) return b + c;
    return c * (-Pow2(-10.0f * t / d) + 1.0f) + b;
}

float EaseCore::ExpoEaseIn(float t, float b, float c, float d) {
    // Without this the curve would start c / 1024 away from b. The end needs no such case, since
    // 2^0 is exactly 1.
    if (t == 0.0f) return b;
    return c * Pow2(10.0f * (t / d - 1.0f)) + b;
}

float EaseCore::ExpoEaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t == d) return b + c;
    // h runs from 0 to 2 with the midpoint at 1. There both branches give c / 2, so the halves
    // meet without a jump.
    const float h = t / (d / 2.0f);
    if (h < 1.0f) return c / 2.0f * Pow2(10.0f * (h - 1.0f)) + b;
    return c / 2.0f * (-Pow2(-10.0f * (h - 1.0f)) + 2.0f) + b;
}

float EaseCore::ExpoEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&ExpoEaseOut, &ExpoEaseIn, t, b, c, d);
}

// Circ ---------------------------------------------------------------------------------------

float EaseCore::CircEaseOut(float t, float b, float c, float d) {
    const float v = t / d - 1.0f;
    // v climbs from -1 to 0, so the root climbs from 0 to 1 along a quarter circle: steep at
    // first, flat at the end.
    return c * std::sqrt(1.0f - v * v) + b;
}

float EaseCore::CircEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    // A t past d would put a negative number under the root and give NaN, so the range of t
    // matters more here than for the polynomial curves.
    return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
}

float EaseCore::CircEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    if (h < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - h * h) - 1.0f) + b;
    // Shifts the second half to -1..0, so the root grows again from 0 and the sum goes on from c /
    // 2 to c.
    const float v = h - 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + b;
}

float EaseCore::CircEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&CircEaseOut, &CircEaseIn, t, b, c, d);
}

// Quad ---------------------------------------------------------------------------------------

float EaseCore::QuadEaseOut(float t, float b, float c, float d) {
    const float u = t / d;
    // Equals c * u * (2 - u): three quarters of the change are done at half time, against one
    // quarter in QuadEaseIn.
    return -c * u * (u - 2.0f) + b;
}

float EaseCore::QuadEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u + b;
}

float EaseCore::QuadEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    if (h < 1.0f) return c / 2.0f * h * h + b;
    // The product is 0 at h = 1 and -1 at h = 2, which gives c / 2 and c; h = 1.5 gives 0.875 * c.
    return -c / 2.0f * ((h - 1.0f) * (h - 3.0f) - 1.0f) + b;
}

float EaseCore::QuadEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&QuadEaseOut, &QuadEaseIn, t, b, c, d);
}

// Sine ---------------------------------------------------------------------------------------

float EaseCore::SineEaseOut(float t, float b, float c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}

float EaseCore::SineEaseIn(float t, float b, float c, float d) {
    // The cosine falls from 1 to 0, so -c * cos + c rises from 0 to c.
    return -c * std::cos(t / d * kHalfPi) + c + b;
}

// Split form on purpose: a sine up to the midpoint, a cosine after it.
float EaseCore::SineEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    // Both parts are flat where they meet at c / 2, so the value slows down towards the midpoint
    // and speeds up after it. With b = 0 and c = 10, h = 0.5 gives about 3.54 and h = 1.5 about
    // 6.46.
    if (h < 1.0f) return c / 2.0f * std::sin(kPi * h / 2.0f) + b;
    return -c / 2.0f * (std::cos(kPi * (h - 1.0f) / 2.0f) - 2.0f) + b;
}

float EaseCore::SineEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&SineEaseOut, &SineEaseIn, t, b, c, d);
}

// Cubic --------------------------------------------------------------------------------------

float EaseCore::CubicEaseOut(float t, float b, float c, float d) {
    const float v = t / d - 1.0f;
    // An odd power keeps the sign of v, so the cube runs from -1 to 0 and adding 1 makes it 0 to
    // 1; half time gives 0.875 * c.
    return c * (v * v * v + 1.0f) + b;
}

float EaseCore::CubicEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u + b;
}

float EaseCore::CubicEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    if (h < 1.0f) return c / 2.0f * h * h * h + b;
    const float v = h - 2.0f;
    return c / 2.0f * (v * v * v + 2.0f) + b;
}

float EaseCore::CubicEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&CubicEaseOut, &CubicEaseIn, t, b, c, d);
}

// Quart --------------------------------------------------------------------------------------

float EaseCore::QuartEaseOut(float t, float b, float c, float d) {
    const float v = t / d - 1.0f;
    // An even power loses the sign of v and falls from 1 to 0, hence the negated c and the -1,
    // where the cubic and quintic forms add 1.
    return -c * (v * v * v * v - 1.0f) + b;
}

float EaseCore::QuartEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u + b;
}

float EaseCore::QuartEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    if (h < 1.0f) return c / 2.0f * h * h * h * h + b;
    const float v = h - 2.0f;
    // The fourth power is 1 at h = 1 and 0 at h = 2, giving c / 2 and then c.
    return -c / 2.0f * (v * v * v * v - 2.0f) + b;
}

float EaseCore::QuartEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&QuartEaseOut, &QuartEaseIn, t, b, c, d);
}

// Quint --------------------------------------------------------------------------------------

float EaseCore::QuintEaseOut(float t, float b, float c, float d) {
    const float v = t / d - 1.0f;
    // Steeper than the lower powers: at half time 31/32 of the change is done.
    return c * (v * v * v * v * v + 1.0f) + b;
}

float EaseCore::QuintEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u * u + b;
}

float EaseCore::QuintEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    if (h < 1.0f) return c / 2.0f * h * h * h * h * h + b;
    const float v = h - 2.0f;
    return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
}

float EaseCore::QuintEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&QuintEaseOut, &QuintEaseIn, t, b, c, d);
}

// Elastic ------------------------------------------------------------------------------------
// The amplitude is the change itself; only the period and phase are fixed.

float EaseCore::ElasticEaseOut(float t, float b, float c, float d) {
    const float u = t / d;
    // The decaying wave has not quite died out at the end, so the last value is answered exactly.
    if (u == 1.0f) return b + c;
    const float p = d * kElasticPeriod;
    // A quarter period of phase makes the sine -1 at t = 0, which cancels the added c and starts
    // the curve at b.
    const float s = p / 4.0f;
    return c * Pow2(-10.0f * u) * std::sin((u * d - s) * kTwoPi / p) + c + b;
}

// No special case at t = 0: the curve starts a hair away from b, which nobody sees.
float EaseCore::ElasticEaseIn(float t, float b, float c, float d) {
    const float u = t / d;
    if (u == 1.0f) return b + c;
    const float p = d * kElasticPeriod;
    const float s = p / 4.0f;
    const float v = u - 1.0f;
    return -(c * Pow2(10.0f * v) * std::sin((v * d - s) * kTwoPi / p)) + b;
}

float EaseCore::ElasticEaseInOut(float t, float b, float c, float d) {
    const float h = t / (d / 2.0f);
    if (h == 2.0f) return b + c;
    const float p = d * kElasticInOutPeriod;
    const float s = p / 4.0f;
    const float v = h - 1.0f;
    // v is 0 at the midpoint and the sine there is -1, so both branches give c / 2: the wave
    // swells up to that point and fades after it.
    if (h < 1.0f) return -0.5f * (c * Pow2(10.0f * v) * std::sin((v * d - s) * kTwoPi / p)) + b;
    return c * Pow2(-10.0f * v) * std::sin((v * d - s) * kTwoPi / p) * 0.5f + c + b;
}

float EaseCore::ElasticEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&ElasticEaseOut, &ElasticEaseIn, t, b, c, d);
}

// Bounce -------------------------------------------------------------------------------------

float EaseCore::BounceEaseOut(float t, float b, float c, float d) {
    float u = t / d;
    // Four parabolas, each touching the full change where the next one begins. The factor is 2.75
    // squared, so the first reaches exactly 1 at u = 1 / 2.75; the offsets 0.75, 0.9375 and
    // 0.984375 are the low points of the later bounces.
    if (u < 1.0f / 2.75f) return c * (kBounceFactor * u * u) + b;
    if (u < 2.0f / 2.75f) {
        u -= 1.5f / 2.75f;
        return c * (kBounceFactor * u * u + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return c * (kBounceFactor * u * u + 0.9375f) + b;
    }
    // At u = 1 the shifted u is 0.125 / 2.75, whose term is 0.015625; with 0.984375 that makes 1,
    // so the end needs no special case.
    u -= 2.625f / 2.75f;
    return c * (kBounceFactor * u * u + 0.984375f) + b;
}

float EaseCore::BounceEaseIn(float t, float b, float c, float d) {
    // The Out curve run backwards and upside down. It is asked with a start of 0 so that b is
    // added only once.
    return c - BounceEaseOut(d - t, 0.0f, c, d) + b;
}

float EaseCore::BounceEaseInOut(float t, float b, float c, float d) {
    // At t = d / 4 the inner call sees d / 2 and gives 0.765625 * c, so the result is about 0.117
    // * c above b.
    if (t < d / 2.0f) return (c - BounceEaseOut(d - t * 2.0f, 0.0f, c, d)) * 0.5f + b;
    return BounceEaseOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

float EaseCore::BounceEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&BounceEaseOut, &BounceEaseIn, t, b, c, d);
}

// Back ---------------------------------------------------------------------------------------

float EaseCore::BackEaseOut(float t, float b, float c, float d) {
    constexpr float k = kBackOvershoot;
    const float v = t / d - 1.0f;
    // Passes the target by about a tenth of c, near 0.58 of the duration, then comes back to it.
    return c * (v * v * ((k + 1.0f) * v + k) + 1.0f) + b;
}

float EaseCore::BackEaseIn(float t, float b, float c, float d) {
    constexpr float k = kBackOvershoot;
    const float u = t / d;
    // The bracket is negative for small u, so the value first moves away from the target, by up to
    // about a tenth of c.
    return c * u * u * ((k + 1.0f) * u - k) + b;
}

float EaseCore::BackEaseInOut(float t, float b, float c, float d) {
    constexpr float k = kBackInOutOvershoot;
    const float h = t / (d / 2.0f);
    // Each half covers only c / 2, so the larger k is what keeps the swing at about a tenth of the
    // whole change.
    if (h < 1.0f) return c / 2.0f * (h * h * ((k + 1.0f) * h - k)) + b;
    const float v = h - 2.0f;
    return c / 2.0f * (v * v * ((k + 1.0f) * v + k) + 2.0f) + b;
}

float EaseCore::BackEaseOutIn(float t, float b, float c, float d) {
    return OutIn(&BackEaseOut, &BackEaseIn, t, b, c, d);
}

float EaseCore::Invalid(float /*t*/, float b, float c, float /*d*/) {
    // Ignores the time, so d may even be zero here. In an easer the end value shows as soon as the
    // delay is over, but Finished() still waits for the duration.
    return b + c;
}
