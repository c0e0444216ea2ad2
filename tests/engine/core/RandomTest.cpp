/*
 * Checks that the generator can be replayed from a seed or a saved state, and that each kind of
 * draw keeps to its bounds. Fixed seeds give the same draws on every run, so the checks for
 * reached ends do not depend on luck.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<uint32_t> first, second, other;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.NextUInt32());
        second.push_back(b.NextUInt32());
        other.push_back(c.NextUInt32());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);

    a.Seed(42);
    EXPECT_EQ(a.NextUInt32(), first[0]);
    // Saved after one draw, so restoring it must resume mid-sequence and not at the seed.
    const Random::State saved = a.GetState();
    const int x = a.Range(0, 1000);
    a.SetState(saved);
    EXPECT_EQ(a.Range(0, 1000), x);
}

TEST(Random, DefaultInstanceCanBeReseeded) {
    Random::Default().Seed(7);
    const float v = Random::Default().Value01();
    Random::Default().Seed(7);
    EXPECT_EQ(Random::Default().Value01(), v);
}

TEST(Random, RangesStayInsideAndReachTheirEnds) {
    Random r(1);
    bool sawMin = false, sawMaxExclusiveEnd = false, sawInclusiveMax = false;
    for (int i = 0; i < 5000; ++i) {
        // The integer Range leaves out its upper end, so 2 is the largest draw; RangeInclusive and
        // the float Range allow theirs.
        const int e = r.Range(-2, 3);
        ASSERT_GE(e, -2);
        ASSERT_LT(e, 3);
        sawMin |= e == -2;
        sawMaxExclusiveEnd |= e == 2;
        const int inc = r.RangeInclusive(1, 4);
        ASSERT_GE(inc, 1);
        ASSERT_LE(inc, 4);
        sawInclusiveMax |= inc == 4;
        const float f = r.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawMin && sawMaxExclusiveEnd && sawInclusiveMax);

    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives the lower argument.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.RangeInclusive(3, 3), 3);
    // This span holds 2^32 values, one more than a uint32_t can count.
    const int full = r.RangeInclusive(INT32_MIN, INT32_MAX); // full span must not overflow
    (void)full;
}

TEST(Random, GeometricDraws) {
    Random r(9);
    for (int i = 0; i < 1000; ++i) {
        const Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
    }
}
