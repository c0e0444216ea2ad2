/*
 * Checks the float easing curves against a second implementation in double, against values worked
 * by hand, and against exact results at the special cases. One table, kCurves, drives the
 * comparison: each row's function is called with t, b, c and d, and Reference() computes the same
 * point by turning the enumeration value into a family and a shape. That arithmetic relies on the
 * enumeration order, which the first test pins down together with the names and the lookup table.
 */
#include "game/ui/EaseCore.h"
#include "game/ui/EasingFunctions.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The macro fills all three fields from one token, so within a row the value, function and name
// cannot disagree.
struct CurveRow {
    EaseType type;
    Ease function;
    const char* name;
};

// clang-format off
#define HOOF_CURVE(name) {EaseType::name, &EaseCore::name, #name}
// Listed in enumeration order, so a row index equals the value the content files store.
const CurveRow kCurves[] = {
    HOOF_CURVE(Linear),
    HOOF_CURVE(ExpoEaseOut),     HOOF_CURVE(ExpoEaseIn),      HOOF_CURVE(ExpoEaseInOut),   HOOF_CURVE(ExpoEaseOutIn),
    HOOF_CURVE(CircEaseOut),     HOOF_CURVE(CircEaseIn),      HOOF_CURVE(CircEaseInOut),   HOOF_CURVE(CircEaseOutIn),
    HOOF_CURVE(QuadEaseOut),     HOOF_CURVE(QuadEaseIn),      HOOF_CURVE(QuadEaseInOut),   HOOF_CURVE(QuadEaseOutIn),
    HOOF_CURVE(SineEaseOut),     HOOF_CURVE(SineEaseIn),      HOOF_CURVE(SineEaseInOut),   HOOF_CURVE(SineEaseOutIn),
    HOOF_CURVE(CubicEaseOut),    HOOF_CURVE(CubicEaseIn),     HOOF_CURVE(CubicEaseInOut),  HOOF_CURVE(CubicEaseOutIn),
    HOOF_CURVE(QuartEaseOut),    HOOF_CURVE(QuartEaseIn),     HOOF_CURVE(QuartEaseInOut),  HOOF_CURVE(QuartEaseOutIn),
    HOOF_CURVE(QuintEaseOut),    HOOF_CURVE(QuintEaseIn),     HOOF_CURVE(QuintEaseInOut),  HOOF_CURVE(QuintEaseOutIn),
    HOOF_CURVE(ElasticEaseOut),  HOOF_CURVE(ElasticEaseIn),   HOOF_CURVE(ElasticEaseInOut), HOOF_CURVE(ElasticEaseOutIn),
    HOOF_CURVE(BounceEaseOut),   HOOF_CURVE(BounceEaseIn),    HOOF_CURVE(BounceEaseInOut), HOOF_CURVE(BounceEaseOutIn),
    HOOF_CURVE(BackEaseOut),     HOOF_CURVE(BackEaseIn),      HOOF_CURVE(BackEaseInOut),   HOOF_CURVE(BackEaseOutIn),
    HOOF_CURVE(Invalid),
};
#undef HOOF_CURVE
// clang-format on

// Every curve is b + c * f(t / d); f is written here in double, family by family, from the
// shapes' definitions, as an independent check on the float code.
constexpr double kPi = 3.14159265358979323846;
constexpr double kK = 1.70158;
// InOut uses a larger constant than In and Out: 1.70158 * 1.525 is about 2.5949095.
constexpr double kK2 = 1.70158 * 1.525;

// Four parabolas with the same steepness, each shifted to its own centre and raised so that it
// meets its neighbour at 1. For u = 0.5 the second applies: u becomes -0.04545, its square times
// 7.5625 is 0.015625, and adding 0.75 gives 0.765625.
double BounceOut(double u) {
    if (u < 1 / 2.75) return 7.5625 * u * u;
    if (u < 2 / 2.75) {
        u -= 1.5 / 2.75;
        return 7.5625 * u * u + 0.75;
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        return 7.5625 * u * u + 0.9375;
    }
    u -= 2.625 / 2.75;
    return 7.5625 * u * u + 0.984375;
}

// Family index 0..9 (Expo .. Back) and shape 0..3 (Out, In, InOut, OutIn).
double Shape(int family, int shape, double u) {
    // Each half is a full curve squeezed to half width and height. Quad at u = 0.25 gives 0.5 *
    // Out(0.5) = 0.5 * 0.75 = 0.375. The midpoint itself belongs to the In half, with argument 0.
    if (shape == 3) // OutIn: Out up to the midpoint, In after it
        return u < 0.5 ? 0.5 * Shape(family, 0, 2 * u) : 0.5 + 0.5 * Shape(family, 1, 2 * u - 1);
    // For InOut, h runs from 0 to 2 and h < 1 selects the first half; w runs from -1 to 0 over the
    // second. Quad at u = 0.75 has h = 1.5 and w = -0.5, giving 0.5 * (2 - 0.25) = 0.875.
    const double h = 2 * u;
    const double o = u - 1, w = h - 2;
    switch (family) {
    case 0: // Expo
        // The ends need their own cases because the power never reaches them: at u = 1 the formula
        // alone gives 1 - 2^-10, about 0.99902.
        if (shape == 0) return u == 1 ? 1 : 1 - std::pow(2, -10 * u);
        if (shape == 1) return u == 0 ? 0 : std::pow(2, 10 * (u - 1));
        if (u == 0 || u == 1) return u;
        return h < 1 ? 0.5 * std::pow(2, 10 * (h - 1)) : 0.5 * (2 - std::pow(2, -10 * (h - 1)));
    case 1: // Circ
        if (shape == 0) return std::sqrt(1 - o * o);
        if (shape == 1) return 1 - std::sqrt(1 - u * u);
        return h < 1 ? 0.5 * (1 - std::sqrt(1 - h * h)) : 0.5 * (std::sqrt(1 - w * w) + 1);
    case 2: // Quad
        if (shape == 0) return 1 - o * o;
        if (shape == 1) return u * u;
        return h < 1 ? 0.5 * h * h : 0.5 * (2 - w * w);
    case 3: // Sine
        if (shape == 0) return std::sin(u * kPi / 2);
        if (shape == 1) return 1 - std::cos(u * kPi / 2);
        // The halves meet at 0.5 with zero slope, so this curve is steep at both ends and flat in
        // the middle.
        return h < 1 ? 0.5 * std::sin(kPi * h / 2) : 0.5 * (2 - std::cos(kPi * (h - 1) / 2));
    case 4: // Cubic
        // o is negative, so an odd power keeps its sign and is added, while the even powers of
        // Quad and Quart are subtracted.
        if (shape == 0) return 1 + o * o * o;
        if (shape == 1) return u * u * u;
        return h < 1 ? 0.5 * h * h * h : 0.5 * (w * w * w + 2);
    case 5: // Quart
        if (shape == 0) return 1 - o * o * o * o;
        if (shape == 1) return u * u * u * u;
        return h < 1 ? 0.5 * h * h * h * h : 0.5 * (2 - w * w * w * w);
    case 6: // Quint
        if (shape == 0) return 1 + o * o * o * o * o;
        if (shape == 1) return u * u * u * u * u;
        return h < 1 ? 0.5 * h * h * h * h * h : 0.5 * (w * w * w * w * w + 2);
    case 7: { // Elastic: period 0.3 of the duration (0.45 for InOut), phase a quarter period
        // 0.075 is a quarter of 0.3, so at u = 0 the sine is -1 and cancels the added 1, starting
        // the curve at 0.
        if (shape == 0) return u == 1 ? 1 : std::pow(2, -10 * u) * std::sin((u - 0.075) * 2 * kPi / 0.3) + 1;
        if (shape == 1) return u == 1 ? 1 : -std::pow(2, 10 * o) * std::sin((o - 0.075) * 2 * kPi / 0.3);
        if (u == 1) return 1;
        // v runs from -1 to 1. At the midpoint v = 0 and wave is -1, so both halves give 0.5 there
        // and join without a jump.
        const double v = h - 1;
        const double wave = std::sin((v - 0.1125) * 2 * kPi / 0.45);
        return h < 1 ? -0.5 * std::pow(2, 10 * v) * wave : 0.5 * std::pow(2, -10 * v) * wave + 1;
    }
    case 8: // Bounce
        if (shape == 0) return BounceOut(u);
        if (shape == 1) return 1 - BounceOut(1 - u);
        return u < 0.5 ? 0.5 * (1 - BounceOut(1 - 2 * u)) : 0.5 * BounceOut(2 * u - 1) + 0.5;
    default: // Back
        if (shape == 0) return o * o * ((kK + 1) * o + kK) + 1;
        // Dips below the start before rising: u = 0.5 gives 0.25 * (1.35079 - 1.70158) =
        // -0.0876975.
        if (shape == 1) return u * u * ((kK + 1) * u - kK);
        return h < 1 ? 0.5 * h * h * ((kK2 + 1) * h - kK2) : 0.5 * (w * w * ((kK2 + 1) * w + kK2) + 2);
    }
}

// Linear (0) and Invalid (41) stand outside the ten families, so they are handled first and 1 is
// taken off the index. SineEaseInOut is 15: 14 / 4 = 3 selects Sine and 14 % 4 = 2 selects InOut.
double Reference(EaseType type, double t, double b, double c, double d) {
    const int index = static_cast<int>(type);
    if (type == EaseType::Linear) return b + c * t / d;
    if (type == EaseType::Invalid) return b + c;
    return b + c * Shape((index - 1) / 4, (index - 1) % 4, t / d);
}

} // namespace

TEST(EaseCore, TableMatchesEnumerationOrderAndNames) {
    // Has to hold before the loop: a missing or extra row would shift the indices compared below.
    ASSERT_EQ(std::size(kCurves), static_cast<size_t>(kEaseTypeCount));
    for (size_t i = 0; i < std::size(kCurves); ++i) {
        const CurveRow& row = kCurves[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<size_t>(row.type), i);
        EXPECT_EQ(EasingFunctions::EaseFunction[row.type], row.function);
        EXPECT_EQ(std::string(EaseTypeName(row.type)), row.name);
    }
}

TEST(EaseCore, EveryCurveFollowsItsShape) {
    struct Range {
        float b, c, d;
    };
    // The second range falls instead of rising, and two durations differ from 1, so a curve that
    // forgets to divide by d is caught.
    const Range ranges[] = {{0.0f, 1.0f, 1.0f}, {2.0f, -3.0f, 1.5f}, {-10.0f, 40.0f, 0.25f}};
    // These points land in all four Bounce arcs, whose borders lie near 0.364, 0.727 and 0.909,
    // and include both ends and the midpoint.
    const float fractions[] = {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.95f, 1.0f};
    for (const CurveRow& row : kCurves) {
        SCOPED_TRACE(row.name);
        for (const Range& r : ranges) {
            for (float f : fractions) {
                // Rounded to float once and given to both sides, so the rounding of t does not
                // count as a curve error. With f = 1, t equals d exactly and reaches the end
                // cases.
                const float t = f * r.d;
                const double expected = Reference(row.type, t, r.b, r.c, r.d);
                const float got = row.function(t, r.b, r.c, r.d);
                // The tolerance grows with the size of the values: 2e-5 for the first range, 0.001
                // for the third, where the sum is 50.
                EXPECT_NEAR(got, expected, 2e-5 * (std::abs(r.b) + std::abs(r.c)))
                    << "t=" << t << " b=" << r.b << " c=" << r.c << " d=" << r.d;
            }
        }
    }
}

// Worked by hand, so the reference above cannot hide a shared mistake.
TEST(EaseCore, HandWorkedValues) {
    // All cases run with b = 0, c = 1 and d = 1, so expected is the bare shape value; ExpoEaseOut
    // at 0.5 is 1 - 2^-5 = 0.96875.
    struct Case {
        Ease function;
        float t;
        float expected;
    };
    const Case cases[] = {
        {&EaseCore::QuadEaseIn, 0.5f, 0.25f},
        {&EaseCore::QuadEaseOut, 0.5f, 0.75f},
        {&EaseCore::CubicEaseOut, 0.5f, 0.875f},
        {&EaseCore::QuintEaseIn, 0.5f, 0.03125f},
        {&EaseCore::ExpoEaseOut, 0.5f, 0.96875f},
        {&EaseCore::SineEaseOut, 0.5f, 0.70710678f},
        {&EaseCore::CircEaseIn, 0.5f, 0.13397460f},
        {&EaseCore::BounceEaseOut, 0.5f, 0.765625f},
        {&EaseCore::BounceEaseIn, 0.5f, 0.234375f},
        {&EaseCore::BackEaseIn, 0.5f, -0.0876975f},
        {&EaseCore::BackEaseOut, 0.5f, 1.0876975f},
        {&EaseCore::ElasticEaseOut, 0.5f, 1.015625f},
        // The split sine: a sine up to the midpoint (the single-cosine form would give 0.1464).
        {&EaseCore::SineEaseInOut, 0.25f, 0.35355339f},
        // Elastic In has no special case at 0: it starts 2^-10 / 2 below b.
        {&EaseCore::ElasticEaseIn, 0.0f, -0.00048828125f},
        {&EaseCore::QuadEaseOutIn, 0.25f, 0.375f},
        {&EaseCore::QuadEaseOutIn, 0.75f, 0.625f},
        {&EaseCore::Invalid, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.function(c.t, 0.0f, 1.0f, 1.0f), c.expected, 1e-6f) << "t=" << c.t;
}

TEST(EaseCore, SpecialCasesAreExact) {
    // OutIn reaches the midpoint through the In curve's t = 0 case.
    EXPECT_EQ(EaseCore::ExpoEaseOutIn(1.0f, 3.0f, 5.0f, 2.0f), 5.5f);
    // At t = d the result must be b + c without error; the power formula alone would stop near
    // 7.995.
    EXPECT_EQ(EaseCore::ExpoEaseOut(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
    EXPECT_EQ(EaseCore::ExpoEaseInOut(0.0f, 3.0f, 5.0f, 2.0f), 3.0f);
    EXPECT_EQ(EaseCore::ElasticEaseInOut(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
    EXPECT_EQ(EaseCore::ElasticEaseIn(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
    EXPECT_FLOAT_EQ(EaseCore::kBackInOutOvershoot, 2.5949094f);
}

TEST(EaseCore, UnknownTypeLogsAndEndsAtOnce) {
    // Must exist before the lookup, since the warning is logged during it. The valid values run
    // from 0 to 41, so 42 is the first one past the end.
    engine::LogCapture log;
    const Ease f = EasingFunctions::EaseFunction[static_cast<EaseType>(42)];
    EXPECT_EQ(f, &EaseCore::Invalid);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "EasingFunctions: unknown EaseType 42"));
    EXPECT_EQ(EasingFunctions::EaseFunction[static_cast<EaseType>(-1)], &EaseCore::Invalid);
    EXPECT_STREQ(EaseTypeName(static_cast<EaseType>(-1)), "unknown");
}
