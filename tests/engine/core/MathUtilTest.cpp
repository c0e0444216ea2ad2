/*
 * Checks the scalar, angle and vector helpers against hand-worked values, with most weight on
 * edges: wrap-around, zero lengths, zero frame time, halves and values outside the integer range.
 * The smoothing tests feed each result and its velocity back into the next call, as a frame loop
 * would.
 */
#include "engine/core/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

TEST(MathUtil, SmoothDampConvergesWithoutOvershoot) {
    // Several frame lengths, including one much longer than the smoothing time.
    for (const float dt : {1.0f / 60.0f, 0.02f, 0.1f, 1.5f}) {
        float value = 0.0f;
        // SmoothDamp reads and updates the velocity by reference, so it must live across the calls
        // and start anew for each frame length.
        float velocity = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            value = SmoothDamp(value, 10.0f, velocity, 0.3f, dt);
            // Checked on every step, since an overshoot could settle back and escape a check at
            // the end.
            ASSERT_LE(value, 10.0f) << "dt " << dt << " step " << i;
        }
        EXPECT_NEAR(value, 10.0f, 1e-4f) << "dt " << dt;
    }
}

TEST(MathUtil, SmoothDampFromAboveAndWithSpeedLimit) {
    float value = 5.0f, velocity = 0.0f;
    for (int i = 0; i < 500; ++i) {
        value = SmoothDamp(value, -5.0f, velocity, 0.2f, 0.02f);
        ASSERT_GE(value, -5.0f);
    }
    EXPECT_NEAR(value, -5.0f, 1e-4f);

    // With max speed 1 per second the value moves at most about smoothTime * maxSpeed per call
    // as the change is clamped; after one second of 0.02 s steps it is far from 100.
    value = 0.0f, velocity = 0.0f;
    for (int i = 0; i < 50; ++i)
        value = SmoothDamp(value, 100.0f, velocity, 0.5f, 0.02f, 1.0f);
    // Speed 1 covers about 1 unit in that second; 1.5 leaves some slack.
    EXPECT_LT(value, 1.5f);
    EXPECT_GT(value, 0.0f);
}

TEST(MathUtil, SmoothDampZeroFrameAtTargetKeepsVelocityFinite) {
    float velocity = 0.0f;
    // A velocity worked out as change over time would be 0/0 here, and a NaN would spoil every
    // later call that gets it.
    EXPECT_EQ(SmoothDamp(3.0f, 3.0f, velocity, 0.3f, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathUtil, SmoothDampAngleTakesTheShortWay) {
    float angle = 350.0f, velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The result is not wrapped: from 350 the short way to 10 is +20, so the angle runs on to
        // 370.
        angle = SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 0.02f);
        ASSERT_GE(angle, 349.0f); // never swings back through 180
        ASSERT_LE(angle, 370.0f);
    }
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

TEST(MathUtil, DeltaAngleWraps) {
    struct Case {
        float current, target, expected;
    };
    // Results lie above -180 and up to 180 inclusive: half a turn gives +180 from either side,
    // while 181 becomes -179. Full turns drop out, so 720 to 30 is 30.
    const Case cases[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20},  {10, 350, -20},
                          {0, 180, 180}, {180, 0, 180}, {0, -180, 180}, {720, 30, 30},
                          {-45, 45, 90}, {0, 540, 180}, {0, 181, -179}, {1080.5f, 0, -0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-3f) << c.current << " -> " << c.target;
}

TEST(MathUtil, RepeatPingPongAndMoveTowards) {
    EXPECT_FLOAT_EQ(Repeat(370.0f, 360.0f), 10.0f);
    // Negative input wraps upwards into the range, where a plain remainder would give -10.
    EXPECT_FLOAT_EQ(Repeat(-10.0f, 360.0f), 350.0f);
    // The value climbs to 2 and comes back, a cycle of 4: 3 is one past the top and gives 1, and 5
    // is one into the next cycle and also gives 1.
    EXPECT_FLOAT_EQ(PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    // A step longer than the distance stops at the target.
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -1.0f, 5.0f), -1.0f);
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 10.0f), Vec3(3, 4, 0));
    // The distance is 5, so a step of 1 goes a fifth of the way: (0.6, 0.8, 0).
    const Vec3 step = MoveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f);
    EXPECT_NEAR(step.x, 0.6f, 1e-6f);
    EXPECT_NEAR(step.y, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Equal ends leave no span to divide by; the answer is 0.
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
}

TEST(MathUtil, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: 0.5 passes at a million, though 0.00001 is too much at
    // 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, kEpsilon * 7.0f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_GT(kEpsilon, 0.0f);
    // Half of kEpsilon is already zero, so it is far smaller than the rounding step near 1.
    EXPECT_EQ(kEpsilon / 2.0f, 0.0f);
}

TEST(MathUtil, NormalizeAndAngleThresholds) {
    // A length of 1e-5 is treated as zero, one of 2e-5 is not.
    EXPECT_EQ(Normalize(Vec3(1e-5f, 0, 0)), Vec3(0));
    EXPECT_NEAR(Normalize(Vec3(2e-5f, 0, 0)).x, 1.0f, 1e-6f);
    EXPECT_EQ(Normalize(Vec2(0, 0)), Vec2(0));

    EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 180.0f, 1e-4f);
    // Product of lengths 1e-8 * 1e-8 = 1e-16 < 1e-15: zero, not 90.
    EXPECT_EQ(Angle(Vec3(1e-8f, 0, 0), Vec3(0, 0, 1e-8f)), 0.0f);
    // 1e-7 * 1e-7 = 1e-14 is above the limit, so the true angle comes back.
    EXPECT_NEAR(Angle(Vec3(1e-7f, 0, 0), Vec3(0, 0, 1e-7f)), 90.0f, 1e-3f);
    EXPECT_EQ(Angle(Vec3(0), Vec3(1, 0, 0)), 0.0f);

    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(kRight, kForward, kUp), -90.0f, 1e-4f);
}

TEST(MathUtil, ProjectionAndRounding) {
    // The axis need not have length 1: 8 / 4 * (0, 2, 0) gives (0, 4, 0).
    EXPECT_EQ(Project(Vec3(3, 4, 5), Vec3(0, 2, 0)), Vec3(0, 4, 0));
    EXPECT_EQ(Project(Vec3(3, 4, 5), Vec3(0)), Vec3(0));
    EXPECT_EQ(ProjectOnPlane(Vec3(3, 4, 5), Vec3(0, 1, 0)), Vec3(3, 0, 5));

    struct Case {
        float in;
        int out;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2.
    const Case halves[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (const Case& c : halves)
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(RoundHalfToEven(3.5), 4.0);
    EXPECT_EQ(RoundToInt64(12345.5), 12346);
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(CeilToInt(-0.5f), 0);
    EXPECT_EQ(CeilToInt(1.01f), 2);
    // Out-of-range values saturate instead of invoking undefined conversions.
    EXPECT_EQ(FloorToInt(kInfinity), INT32_MAX);
    EXPECT_EQ(CeilToInt(-1e20f), INT32_MIN);
    EXPECT_EQ(RoundToInt(std::nanf("")), 0);
}
