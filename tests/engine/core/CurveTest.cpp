/*
 * Checks the core Curve and Gradient by building small key sets and sampling them at times whose
 * results can be worked out by hand. The curve cases cover linear, eased and stepped segments, key
 * order and times outside the keys; the gradient case covers colour and alpha, which are keyed
 * apart.
 */
#include "engine/core/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(Curve, EmptyConstantAndLinear) {
    EXPECT_EQ(Curve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(Curve().LastKeyTime(), 0.0f);

    const Curve constant = Curve::Constant(4.0f);
    EXPECT_EQ(constant.KeyCount(), 1);
    for (float t : {-10.0f, 0.0f, 7.0f})
        EXPECT_EQ(constant.Evaluate(t), 4.0f);

    const Curve line = Curve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_EQ(line.KeyCount(), 2);
    EXPECT_EQ(line.LastKeyTime(), 3.0f);
    EXPECT_NEAR(line.Evaluate(2.0f), 15.0f, 1e-5f);
    // A quarter of the way from 1 to 3, so 10 + 0.25 * 10 = 12.5.
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);
    // Held flat outside the keys.
    EXPECT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(line.Evaluate(99.0f), 20.0f);
}

TEST(Curve, HermiteSegmentUsesSpanScaledTangents) {
    // Flat tangents: smoothstep between the values; the midpoint is exact, a quarter is 0.15625.
    const Curve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(ease.Evaluate(1.0f), 0.5f, 1e-6f);
    // Time is scaled by the span first: 0.5 / 2 = 0.25.
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.15625f, 1e-6f);

    // Slope 3 leaving the first key over a span of 2: h10(0.5) = 0.125, times span 2, times 3.
    const Curve bump({{0.0f, 0.0f, 0.0f, 3.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.75f, 1e-6f);
    // Near the first key the curve leaves with the given slope.
    EXPECT_NEAR((bump.Evaluate(0.001f) - bump.Evaluate(0.0f)) / 0.001f, 3.0f, 0.01f);
}

TEST(Curve, KeysSortedAndStepped) {
    Curve c({{2.0f, 20.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    EXPECT_EQ(c.Key(0).time, 0.0f);
    // AddKey returns the index the key got after sorting, here between the keys at 0 and 2.
    EXPECT_EQ(c.AddKey({1.0f, 50.0f, 0, 0}), 1);
    EXPECT_EQ(c.KeyCount(), 3);
    EXPECT_NEAR(c.Evaluate(1.0f), 50.0f, 1e-5f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent on one side is enough to make the segment a step.
    const Curve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
    // NaN falls to the first key's value and does not spread into the result.
    EXPECT_EQ(step.Evaluate(std::nanf("")), 1.0f);
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
    // Alpha comes from its own keys, not from the colours': it falls from 1 to 0 by time 0.5, so
    // 0.25 gives 0.5 and 0.9 stays at 0.
    const Gradient g({{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    const Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(0.9f).a, 0.0f);
    EXPECT_EQ(g.Evaluate(-1.0f), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Gradient().Evaluate(0.5f), (Color{1, 1, 1, 1}));

    const Gradient three({{{0, 0, 0, 1}, 0.0f}, {{1, 1, 1, 1}, 0.5f}, {{0, 0, 0, 1}, 1.0f}}, {});
    EXPECT_NEAR(three.Evaluate(0.75f).g, 0.5f, 1e-6f);
}
