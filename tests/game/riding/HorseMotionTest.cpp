/*
 * Checks the riding arithmetic with plain numbers, without spawning a horse, and then the input
 * Controller that turns tilt and buttons into turn, move and jump values. Most of the motion tests
 * start from an ApproachGeometry, worked out from the horse's place and heading against an
 * obstacle at the origin, and pass it on to the heading pull or the approach pull. Speed,
 * indicator and playback rules take their numbers directly. The Controller tests need a world to
 * hold the component, and there the order of calls matters, because filtered tilt and held buttons
 * carry over from one UpdateInput to the next.
 */
#include "game/riding/horse/HorseMotion.h"
#include "game/riding/horse/Controller.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Vec3;

namespace {

// Sets just the three fields these tests need and leaves the rest of JumpData at its defaults.
// Distances are in world units before the obstacle.
JumpData Window(float closest, float furthest, float approach = 0.8f) {
    JumpData j;
    j.closestJumpDistance = closest;
    j.furthestJumpDistance = furthest;
    j.preJumpAutoSpeed = approach;
    return j;
}

// Obstacle at the origin jumped along +z.
ApproachGeometry Approach(Vec3 horse, Vec3 heading, const JumpData& jump = Window(2.0f, 5.0f)) {
    return HorseMotion::ComputeApproach(ApproachTuning{}, horse, heading, Vec3(0.0f), Vec3(0, 0, 1), jump);
}

} // namespace

TEST(HorseMotion, ApproachGeometryInFrontOfTheObstacle) {
    const ApproachGeometry g = Approach(Vec3(1, 0.5f, -6), Vec3(0, 0, 1));
    EXPECT_TRUE(g.facing);
    // The distance is measured along the jump direction: the horse is 1 to the side and 0.5 up,
    // but d is 6 and not the longer straight line. The angle u comes from the same two lengths,
    // atan(1/6), about 9.46 degrees.
    EXPECT_FLOAT_EQ(g.d, 6.0f);
    EXPECT_NEAR(g.u, std::atan(1.0f / 6.0f) * engine::kRad2Deg, 1e-3f);
    EXPECT_FLOAT_EQ(g.r, 37.0f);
    EXPECT_FLOAT_EQ(g.c, 1.0f); // (6 - 1) / 4 clamped
    EXPECT_TRUE(g.insideValidJumpArea);
    // The uncertain margin is a twentieth of the window's width: the window 2 to 5 is 3 wide,
    // which gives 0.15.
    EXPECT_FLOAT_EQ(g.uncertainty, 3.0f * 0.05f);

    // Running away from the jump direction is never an approach.
    const ApproachGeometry away = Approach(Vec3(1, 0, -6), Vec3(0, 0, -1));
    EXPECT_FALSE(away.facing);
    EXPECT_FALSE(away.insideValidJumpArea);
    // Far off the axis and outside the close radius.
    EXPECT_FALSE(Approach(Vec3(10, 0, -2), Vec3(0, 0, 1)).insideValidJumpArea);
    // Off the axis but inside the close radius (3 units).
    EXPECT_TRUE(Approach(Vec3(2, 0, -1), Vec3(0, 0, 1)).insideValidJumpArea);
}

// Covers the divisions that could meet a zero: a heading and a jump direction without length, a
// horse standing on the obstacle, and a window whose two edges are equal.
TEST(HorseMotion, DegenerateInputsGiveNoNaN) {
    ApproachTuning noRamp;
    noRamp.autoHeadingDistanceEnd = 0.0f;
    const ApproachGeometry g = HorseMotion::ComputeApproach(noRamp, Vec3(0.0f), Vec3(0.0f), Vec3(0.0f),
                                                            Vec3(0.0f), Window(2.0f, 2.0f));
    EXPECT_EQ(g.c, 0.0f);
    EXPECT_EQ(g.u, 0.0f);
    EXPECT_EQ(g.d, 0.0f);
    EXPECT_FALSE(g.facing);
    EXPECT_EQ(Window(2.0f, 2.0f).JumpPointFraction(1.0f), 0.0f);
    const IndicatorReading r = HorseMotion::IndicatorFor(2.0f, 2.0f, 2.0f, 0.0f);
    EXPECT_FALSE(std::isnan(r.value));
    // A fraction that is not a number falls back to normal playback speed.
    EXPECT_EQ(HorseMotion::JumpPlaybackSpeed(Window(1, 3), std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(HorseMotion, HeadingPullTurnsTowardTheCentreLine) {
    // Right of the centre line, heading straight: pull to the left (negative).
    const ApproachGeometry right = Approach(Vec3(1, 0, -6), Vec3(0, 0, 1));
    const float pullRight = HorseMotion::HeadingPull(right, 0.0f, 4.0f);
    EXPECT_LT(pullRight, 0.0f);
    // With the ramp at its full 1, the pull is the strength times the angle: 4 times 9.46 degrees,
    // about -37.8, negative because left is the negative side.
    EXPECT_NEAR(pullRight, -4.0f * std::atan(1.0f / 6.0f) * engine::kRad2Deg, 1e-2f);
    EXPECT_GT(HorseMotion::HeadingPull(Approach(Vec3(-1, 0, -6), Vec3(0, 0, 1)), 0.0f, 4.0f), 0.0f);
    // Heading at the centre: no pull. A full steer overrides it.
    const ApproachGeometry aimed = Approach(Vec3(1, 0, -6), Vec3(-1, 0, 6));
    // The heading (-1, 0, 6) runs from the horse straight to the obstacle, so no angle is left to
    // correct.
    EXPECT_NEAR(HorseMotion::HeadingPull(aimed, 0.0f, 4.0f), 0.0f, 1e-2f);
    EXPECT_EQ(HorseMotion::HeadingPull(right, 1.0f, 4.0f), 0.0f);
    // Inside the begin distance the ramp is zero.
    EXPECT_EQ(HorseMotion::HeadingPull(Approach(Vec3(0.2f, 0, -0.8f), Vec3(0, 0, 1)), 0.0f, 4.0f), 0.0f);
}

// Each case is one step of 0.02 s, so speed may rise or ease by 0.04 and braking takes off 0.08.
// From 0.99 a full step would reach 1.03 and is cut at the limit of 1. From 0.05 a braking step
// would pass below zero and stops at 0.
TEST(HorseMotion, SpeedRules) {
    const HorseMotion::SpeedRule rule; // +2 per second, -4 per second braking
    // StepSpeed writes this flag on each call. It begins as true and carries over between cases,
    // so a case expecting false also shows that an old true is cleared.
    bool braking = true;
    struct Case {
        const char* what;
        float current, move, limit;
        bool pull;
        float approachSpeed, expected;
        bool braking;
    } cases[] = {
        {"accelerates gradually", 0.5f, 0.0f, 1.0f, false, 0.0f, 0.54f, false},
        {"stops at the turn limit", 0.99f, 0.0f, 1.0f, false, 0.0f, 1.0f, false},
        {"slows for a turn at once", 1.0f, 0.0f, 0.3f, false, 0.0f, 0.3f, false},
        {"brakes", 1.0f, -1.0f, 1.0f, false, 0.0f, 0.92f, true},
        {"brake ends at zero", 0.05f, -1.0f, 1.0f, false, 0.0f, 0.0f, true},
        {"approach slows gradually", 1.0f, 0.0f, 1.0f, true, 0.5f, 0.96f, false},
        {"approach speeds up gradually", 0.2f, 0.0f, 1.0f, true, 0.5f, 0.24f, false},
        {"approach never beats the turn", 0.2f, 0.0f, 0.1f, true, 0.5f, 0.1f, false},
        {"move button runs like no input", 0.5f, 1.0f, 1.0f, false, 0.0f, 0.54f, false},
    };
    for (const Case& c : cases) {
        const float speed =
            HorseMotion::StepSpeed(c.current, c.move, c.limit, c.pull, c.approachSpeed, rule, 0.02f, braking);
        EXPECT_NEAR(speed, c.expected, 1e-5f) << c.what;
        EXPECT_EQ(braking, c.braking) << c.what;
    }
}

// Distances of 4.9 and 5.1 fall on either side of the 5 unit limit. The third case is well within
// it but heads away, which alone switches the pull off.
TEST(HorseMotion, ApproachPullOnlyNearAndFacing) {
    const JumpData jump = Window(2.0f, 4.0f); // pull below 5 units
    EXPECT_TRUE(HorseMotion::ApproachPullActive(Approach(Vec3(0, 0, -4.9f), Vec3(0, 0, 1), jump), jump));
    EXPECT_FALSE(HorseMotion::ApproachPullActive(Approach(Vec3(0, 0, -5.1f), Vec3(0, 0, 1), jump), jump));
    EXPECT_FALSE(HorseMotion::ApproachPullActive(Approach(Vec3(0, 0, -3.0f), Vec3(0, 0, -1), jump), jump));
    EXPECT_FALSE(HorseMotion::ApproachPullActive(ApproachGeometry{}, jump)) << "no next obstacle";
}

// From the closest edge outward the value falls by a ninth for each unit: 3.5 is 1.5 past the edge
// and reads 1 - 1.5/9, about 0.83, and the far edge reads 2/3. Nearer than the window it stays at
// 1. Both edges count as uncertain because they lie within the margin.
TEST(HorseMotion, IndicatorValues) {
    // Window 2..5, uncertain margin 0.15.
    struct Case {
        float distance, value;
        JumpQuality validity;
        bool fadeIn;
    } cases[] = {
        {1.0f, 1.0f, JumpQuality::Fail, false},     // too close
        {2.0f, 1.0f, JumpQuality::Uncertain, true}, // the closest edge is uncertain
        {3.5f, 1.0f - 1.5f / 9.0f, JumpQuality::Pass, true},
        {5.0f, 2.0f / 3.0f, JumpQuality::Uncertain, true},
        {6.0f, 1.0f - 4.0f / 9.0f, JumpQuality::Fail, true}, // too far
    };
    for (const Case& c : cases) {
        const IndicatorReading r = HorseMotion::IndicatorFor(c.distance, 2.0f, 5.0f, 0.15f);
        EXPECT_NEAR(r.value, c.value, 1e-5f) << c.distance;
        EXPECT_EQ(r.validity, c.validity) << c.distance;
        EXPECT_EQ(r.fadeIn, c.fadeIn) << c.distance;
    }
}

// A take-off from close up plays faster. The compensation of 0.2 applies in full at distance 1, by
// half at 2 and not at all at 3; distances outside the window count as the nearer edge.
TEST(HorseMotion, PlaybackSpeedFollowsTheJumpPoint) {
    JumpData j = Window(1.0f, 3.0f);
    j.closestJumpAnimationCompensation = 0.2f;
    EXPECT_FLOAT_EQ(HorseMotion::JumpPlaybackSpeed(j, j.JumpPointFraction(1.0f)), 1.2f);
    EXPECT_FLOAT_EQ(HorseMotion::JumpPlaybackSpeed(j, j.JumpPointFraction(2.0f)), 1.1f);
    EXPECT_FLOAT_EQ(HorseMotion::JumpPlaybackSpeed(j, j.JumpPointFraction(3.0f)), 1.0f);
    EXPECT_FLOAT_EQ(HorseMotion::JumpPlaybackSpeed(j, j.JumpPointFraction(0.0f)), 1.2f) << "clamped";
    EXPECT_FLOAT_EQ(HorseMotion::JumpPlaybackSpeed(j, j.JumpPointFraction(9.0f)), 1.0f) << "clamped";
}

TEST(HorseController, TiltSteersAboveTheThresholdThroughTheFilter) {
    engine::World world;
    Controller& c = world.CreateObject("Screen").AddComponent<Controller>();
    // This curve doubles the filtered tilt, so the expected turns below are twice the filtered x.
    c.TurnSensorCurve = AuthoredCurve(engine::Curve::Linear(-1.0f, -2.0f, 1.0f, 2.0f));
    c.AccelerometerFilter = 0.5f;

    c.SetAcceleration(Vec3(0.04f, 0, 0));
    c.UpdateInput();
    EXPECT_EQ(c.Turn, 0.0f);
    EXPECT_EQ(c.filteredAcceleration, Vec3(0.0f));

    c.SetAcceleration(Vec3(0.4f, 0.2f, 0));
    c.UpdateInput();
    // The filter moves halfway to the reading on each update: from 0 to 0.2, and with the same
    // reading again to 0.3, which the curve turns into 0.4 and then 0.6.
    EXPECT_FLOAT_EQ(c.filteredAcceleration.x, 0.2f);
    EXPECT_FLOAT_EQ(c.filteredAcceleration.y, 0.1f);
    EXPECT_FLOAT_EQ(c.Turn, 0.4f);
    c.UpdateInput();
    EXPECT_FLOAT_EQ(c.Turn, 0.6f);

    // Back under the threshold: the filter starts from zero again.
    c.SetAcceleration(Vec3(-0.01f, 0, 0));
    c.UpdateInput();
    EXPECT_EQ(c.filteredAcceleration, Vec3(0.0f));
    c.AccelerometerFilter = 7.0f; // clamped to 1
    c.SetAcceleration(Vec3(-0.5f, 0, 0));
    // At a filter value of 1 the reading passes through without smoothing, so -0.5 is doubled to
    // -1 at once.
    c.UpdateInput();
    EXPECT_FLOAT_EQ(c.Turn, -1.0f);

    // A source replaces the fixed reading; a broken reading steers nothing.
    c.SetAccelerationSource([] { return Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0); });
    c.UpdateInput();
    EXPECT_EQ(c.Turn, 0.0f);
}

TEST(HorseController, ButtonsAndJumpFlag) {
    engine::World world;
    Controller& c = world.CreateObject("Screen").AddComponent<Controller>();
    c.ExternalBrake();
    c.UpdateInput();
    EXPECT_EQ(c.Move, -1.0f) << "a held button survives the step";
    c.EndExternalMove();
    c.UpdateInput();
    EXPECT_EQ(c.Move, 0.0f);
    c.ExternalBrake();
    // Releasing the button did not clear the count, so the second brake press makes it 2. Only the
    // explicit reset brings it back to 0.
    EXPECT_EQ(c.BrakeInputs, 2);
    c.ResetBrakeInputsCount();
    EXPECT_EQ(c.BrakeInputs, 0);

    c.ExternalJump(true);
    EXPECT_TRUE(c.ConsumeJump());
    EXPECT_FALSE(c.ConsumeJump()) << "one press is one request";
}

TEST(HorseController, ReadsTheDeviceTiltWithoutAnInjectedReading) {
    engine::World world;
    Controller& c = world.CreateObject("Screen").AddComponent<Controller>();
    c.UpdateInput();
    EXPECT_EQ(c.Turn, 0.0f) << "no accelerometer in this world";
    // The curve is left at its default here, and the results show that it doubles the tilt too:
    // 0.5 steers 1.0. The filter is set to 1 so that no earlier reading mixes in.
    engine::Input::Of(world).SetAcceleration(Vec3(0.5f, 0.0f, -1.0f));
    c.AccelerometerFilter = 1.0f;
    c.UpdateInput();
    EXPECT_FLOAT_EQ(c.Turn, 1.0f);
    c.SetAcceleration(Vec3(-0.25f, 0, 0)); // a scripted rider takes over
    c.UpdateInput();
    EXPECT_FLOAT_EQ(c.Turn, -0.5f);
}
