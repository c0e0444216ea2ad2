/*
 * Drives the easers through a hand-moved clock and checks values and state flags after each step.
 * A test calls Start(), moves the clock with Frame() and queries the easer; a scaled query adds
 * the current game delta to the elapsed time, while an unscaled query measures real time since the
 * start. Because scaled queries change state, the number and order of calls in a test are part of
 * what it checks. Angle, vector and colour easers are held to the same timing, and the last test
 * uses the engine's own time.
 */
#include "game/ui/AngleEaser.h"
#include "game/ui/ColorEaser.h"
#include "game/ui/FloatEaser.h"
#include "game/ui/Vector2Easer.h"
#include "game/ui/Vector3AngleEaser.h"
#include "game/ui/Vector3Easer.h"

#include <gtest/gtest.h>

namespace {

// A clock the test drives by hand: each Frame() moves real time on by dt and sets the game's
// delta to dt * scale, the way the engine's frame loop does.
class ManualClock : public IEaseClock {
public:
    float RealTimeSinceStartup() const override { return m_real; }
    float DeltaTime() const override { return m_delta; }
    void Frame(float dt, float scale = 1.0f) {
        m_real += dt;
        m_delta = dt * scale;
    }

private:
    // Sum of all dt values, never scaled, so it goes on while the game is paused.
    float m_real = 0.0f;
    // Delta of the latest frame only; Frame() replaces it rather than adding to it.
    float m_delta = 0.0f;
};

class EaserTest : public ::testing::Test {
protected:
    // The delta is thus already 0.25 when a test starts an easer, which would show up if the first
    // query wrongly counted time from before Start().
    EaserTest() { clock.Frame(0.25f); } // a frame is in progress when Start is called
    ManualClock clock;
};

} // namespace

TEST_F(EaserTest, ScaledRunFromStartToEnd) {
    FloatEaser easer(EaseType::Linear);
    easer.Start(2.0f, 10.0f, 1.0f, clock);

    EXPECT_EQ(easer.GetScaledTimeValue(clock), 2.0f); // same frame as Start: exactly the start
    // Started() is false before any time has passed and false again after the end, so it means
    // "under way" rather than "Start was called".
    EXPECT_FALSE(easer.Started());
    EXPECT_EQ(easer.NormalizedElapsedTime(), 0.0f);

    clock.Frame(0.25f);
    EXPECT_FLOAT_EQ(easer.GetScaledTimeValue(clock), 4.0f);
    EXPECT_TRUE(easer.Started());
    EXPECT_FLOAT_EQ(easer.NormalizedElapsedTime(), 0.25f);
    EXPECT_FLOAT_EQ(easer.ElapsedTime(), 0.25f);

    // Elapsed time reaches 0.75 here. Each frame needs its own query, because a scaled easer does
    // not see frames in which nobody asks.
    for (int i = 0; i < 2; ++i) {
        clock.Frame(0.25f);
        easer.GetScaledTimeValue(clock);
    }
    EXPECT_FALSE(easer.Finished());
    clock.Frame(0.25f);
    EXPECT_EQ(easer.GetScaledTimeValue(clock), 10.0f);
    EXPECT_TRUE(easer.Finished());
    EXPECT_FALSE(easer.Started());
    EXPECT_EQ(easer.NormalizedElapsedTime(), 1.0f);
}

// With no duration there is nothing to divide by, yet the start value still shows for the frame of
// Start() and the end value comes on the next.
TEST_F(EaserTest, ZeroDurationEndsOnTheNextFrame) {
    FloatEaser easer(EaseType::QuadEaseOut);
    easer.Start(1.0f, 5.0f, 0.0f, clock);
    EXPECT_EQ(easer.GetScaledTimeValue(clock), 1.0f);
    EXPECT_FALSE(easer.Finished());
    clock.Frame(0.016f);
    EXPECT_EQ(easer.GetScaledTimeValue(clock), 5.0f);
    EXPECT_TRUE(easer.Finished());
}

TEST_F(EaserTest, DelayHoldsTheStartValue) {
    FloatEaser easer(EaseType::Linear);
    easer.Start(0.0f, 8.0f, 1.0f, 0.5f, clock);
    EXPECT_EQ(easer.GetScaledTimeValue(clock), 0.0f);
    // Two frames of 0.25 use up the 0.5 delay exactly, with elapsed time still 0. The third frame
    // is the first to count: 8 * 0.25 = 2.
    for (int i = 0; i < 2; ++i) {
        clock.Frame(0.25f);
        EXPECT_EQ(easer.GetScaledTimeValue(clock), 0.0f);
        EXPECT_EQ(easer.ElapsedTime(), 0.0f);
        EXPECT_FALSE(easer.Started());
    }
    clock.Frame(0.25f);
    EXPECT_FLOAT_EQ(easer.GetScaledTimeValue(clock), 2.0f);
    EXPECT_FLOAT_EQ(easer.ElapsedTime(), 0.25f);
    // Delay() returns the configured delay, not what is left of it.
    EXPECT_EQ(easer.Delay(), 0.5f);
}

// The first query stands at the start, then two queries in one 0.1 frame add 0.1 each and give
// 0.2. Callers should therefore ask a scaled easer once per frame and keep the result.
TEST_F(EaserTest, EveryScaledQueryAdvancesByOneDelta) {
    FloatEaser easer(EaseType::Linear);
    easer.Start(0.0f, 1.0f, 1.0f, clock);
    easer.GetScaledTimeValue(clock);
    clock.Frame(0.1f);
    easer.GetScaledTimeValue(clock);
    EXPECT_FLOAT_EQ(easer.GetScaledTimeValue(clock), 0.2f);
}

TEST_F(EaserTest, UnscaledQueriesMeasureRealTimeSinceStart) {
    clock.Frame(3.0f);
    FloatEaser easer(EaseType::Linear);
    easer.Start(0.0f, 4.0f, 2.0f, 0.5f, clock);
    // 0.25 from the fixture plus 3.0 from the frame above. StartTime() is the moment of the call
    // and does not include the delay.
    EXPECT_EQ(easer.StartTime(), 3.25f);
    clock.Frame(1.5f);
    // Of the 1.5 seconds since the start, 0.5 is delay, which leaves 1 of 2 seconds: half of 4.
    EXPECT_FLOAT_EQ(easer.GetUnscaledTimeValue(clock), 2.0f);
    // Asking twice in a frame changes nothing on this clock.
    EXPECT_FLOAT_EQ(easer.GetUnscaledTimeValue(clock), 2.0f);
}

// Paused game time freezes scaled easers only; UI animation on the real clock runs on.
TEST_F(EaserTest, TimeScaleZeroStopsOnlyTheGameClock) {
    FloatEaser game(EaseType::Linear);
    FloatEaser real(EaseType::Linear);
    // Sets the delta to zero before Start(), so the game is already paused when both easers begin.
    clock.Frame(0.1f, 0.0f);
    game.Start(0.0f, 1.0f, 1.0f, clock);
    real.Start(0.0f, 1.0f, 1.0f, clock);
    // Five frames add 1.25 seconds of real time, past the one-second duration, while each game
    // delta is 0.
    for (int i = 0; i < 5; ++i) {
        clock.Frame(0.25f, 0.0f);
        game.GetScaledTimeValue(clock);
        real.GetUnscaledTimeValue(clock);
    }
    EXPECT_EQ(game.GetScaledTimeValue(clock), 0.0f);
    EXPECT_FALSE(game.Finished());
    EXPECT_EQ(real.GetUnscaledTimeValue(clock), 1.0f);
    EXPECT_TRUE(real.Finished());

    clock.Frame(0.5f, 1.0f); // game time resumes where it stopped
    EXPECT_FLOAT_EQ(game.GetScaledTimeValue(clock), 0.5f);
}

// In float, 0.1 + (0.7 - 0.1) may miss 0.7 by a rounding step, so past the end the stored end
// value has to be returned instead of a computed one.
TEST_F(EaserTest, AfterTheEndTheEndValueIsExact) {
    for (EaseType type : {EaseType::BackEaseOut, EaseType::ElasticEaseIn, EaseType::BounceEaseOutIn}) {
        FloatEaser scaled(type);
        FloatEaser unscaled(type);
        scaled.Start(0.1f, 0.7f, 0.3f, clock);
        unscaled.Start(0.1f, 0.7f, 0.3f, clock);
        clock.Frame(0.31f);
        // The first scaled query may still give the start value; the second adds 0.31 and is past
        // the 0.3 duration.
        scaled.GetScaledTimeValue(clock);
        EXPECT_EQ(scaled.GetScaledTimeValue(clock), 0.7f);
        EXPECT_EQ(unscaled.GetUnscaledTimeValue(clock), 0.7f);
    }
}

// Forcing the finish sets the returned value and Finished(), but later queries no longer update
// progress. Started() and the 0.4 therefore stay as the last real query left them.
TEST_F(EaserTest, ForceFinishedKeepsTheLastFlags) {
    FloatEaser easer(EaseType::Linear);
    easer.Start(0.0f, 10.0f, 1.0f, clock);
    easer.GetScaledTimeValue(clock);
    clock.Frame(0.4f);
    easer.GetScaledTimeValue(clock);
    easer.ForceFinished();
    EXPECT_TRUE(easer.Finished());
    clock.Frame(0.1f);
    EXPECT_EQ(easer.GetScaledTimeValue(clock), 10.0f);
    EXPECT_EQ(easer.GetUnscaledTimeValue(clock), 10.0f);
    EXPECT_TRUE(easer.Started());
    EXPECT_FLOAT_EQ(easer.NormalizedElapsedTime(), 0.4f);

    easer.Start(10.0f, 20.0f, 1.0f, clock); // a restart clears the finish
    EXPECT_FALSE(easer.Finished());
    EXPECT_FALSE(easer.Started());
    EXPECT_EQ(easer.GetScaledTimeValue(clock), 10.0f);
}

// Without Start() the values and the duration are zero, so one query is enough to finish. The
// colour is zero in alpha too, not opaque black.
TEST_F(EaserTest, NeverStartedReadsZeroAndFinishes) {
    FloatEaser f(EaseType::Linear);
    Vector2Easer v2(EaseType::Linear);
    Vector3Easer v3(EaseType::Linear);
    ColorEaser color(EaseType::Linear);
    EXPECT_EQ(f.GetScaledTimeValue(clock), 0.0f);
    EXPECT_EQ(v2.GetScaledTimeValue(clock), engine::Vec2(0.0f));
    EXPECT_EQ(v3.GetUnscaledTimeValue(clock), engine::Vec3(0.0f));
    EXPECT_EQ(color.GetScaledTimeValue(clock), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(f.Finished() && v2.Finished() && v3.Finished() && color.Finished());
}

TEST_F(EaserTest, CurveChangeAppliesFromTheNextQuery) {
    FloatEaser easer(EaseType::Linear);
    easer.Start(0.0f, 1.0f, 1.0f, clock);
    easer.GetScaledTimeValue(clock);
    clock.Frame(0.25f);
    EXPECT_FLOAT_EQ(easer.GetScaledTimeValue(clock), 0.25f);
    // Only the curve changes and elapsed time is kept. At 0.5 the quad gives 0.25, the same number
    // the linear curve gave at 0.25, so the value seems to stand still for a frame.
    easer.SetEasingMethodType(EaseType::QuadEaseIn);
    EXPECT_EQ(easer.EasingMethodType(), EaseType::QuadEaseIn);
    clock.Frame(0.25f);
    EXPECT_FLOAT_EQ(easer.GetScaledTimeValue(clock), 0.25f); // quad at 0.5, no restart

    // This overload takes the delay and the curve as well, and the curve replaces the one set
    // earlier: 0.5 cubed is 0.125.
    easer.Start(0.0f, 1.0f, 1.0f, 0.0f, EaseType::CubicEaseIn, clock);
    EXPECT_EQ(easer.EasingMethodType(), EaseType::CubicEaseIn);
    easer.GetScaledTimeValue(clock);
    clock.Frame(0.5f);
    EXPECT_FLOAT_EQ(easer.GetScaledTimeValue(clock), 0.125f);
}

// The result lies above -180 and at most 180, so a half turn is positive whichever way it is
// given. 350 to 10 differs by -340, and adding 360 gives 20. The tiny -1e-6 must come out as 0,
// although adding 360 to it in float gives exactly 360.
TEST(EaseAngleRange, TakesTheShortWayInMinus180To180) {
    struct Case {
        float start, end, range;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 20.0f},    {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
        {90.0f, -90.0f, 180.0f},   {0.0f, 540.0f, 180.0f},  {720.0f, 0.0f, 0.0f},   {0.0f, -1e-6f, 0.0f},
        {-170.0f, 170.0f, -20.0f}, {0.0f, 181.0f, -179.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EaseAngleRange(c.start, c.end), c.range) << c.start << " -> " << c.end;
}

TEST_F(EaserTest, AngleEasersTurnTheShortWayAndEndOnTheGivenValue) {
    AngleEaser angle(EaseType::Linear);
    angle.Start(350.0f, 10.0f, 1.0f, clock);
    angle.GetScaledTimeValue(clock);
    clock.Frame(0.5f);
    // Values in mid-turn are not wrapped: 350 + 20 * 0.5 is 360, not 0. Only at the end does the
    // result become the given 10, which is the same direction as 370.
    EXPECT_FLOAT_EQ(angle.GetScaledTimeValue(clock), 360.0f);
    clock.Frame(0.5f);
    EXPECT_EQ(angle.GetScaledTimeValue(clock), 10.0f); // not 370

    Vector3AngleEaser euler(EaseType::Linear);
    // Each axis picks its own short way: x turns +20, y turns -20, and z turns +180 although its
    // target is -180, so z is at 90 half way.
    euler.Start({350.0f, 10.0f, 0.0f}, {10.0f, 350.0f, -180.0f}, 1.0f, clock);
    euler.GetScaledTimeValue(clock);
    clock.Frame(0.5f);
    const engine::Vec3 half = euler.GetScaledTimeValue(clock);
    EXPECT_FLOAT_EQ(half.x, 360.0f);
    EXPECT_FLOAT_EQ(half.y, 0.0f);
    EXPECT_FLOAT_EQ(half.z, 90.0f);
}

TEST_F(EaserTest, VectorAndColourEasersShapeEachComponent) {
    Vector2Easer v2(EaseType::QuadEaseIn);
    Vector3Easer v3(EaseType::QuadEaseIn);
    ColorEaser color(EaseType::QuadEaseIn);
    v2.Start({0.0f, 4.0f}, {8.0f, 0.0f}, 1.0f, clock);
    v3.Start({0.0f, 4.0f, -1.0f}, {8.0f, 0.0f, 3.0f}, 1.0f, clock);
    color.Start({0.0f, 1.0f, 0.2f, 1.0f}, {1.0f, 0.0f, 0.2f, 0.0f}, 1.0f, clock);
    clock.Frame(0.25f);
    v2.GetUnscaledTimeValue(clock);
    v3.GetUnscaledTimeValue(clock);
    color.GetUnscaledTimeValue(clock);
    clock.Frame(0.25f); // half way: the quad curve is at a quarter
    const engine::Vec2 a = v2.GetUnscaledTimeValue(clock);
    const engine::Vec3 b = v3.GetUnscaledTimeValue(clock);
    const engine::Color c = color.GetUnscaledTimeValue(clock);
    // Each component moves a quarter of its own range: x is 8 * 0.25 = 2 and y is 4 - 4 * 0.25 =
    // 3. Alpha is eased like the other channels, and blue, with equal ends, stays put.
    EXPECT_FLOAT_EQ(a.x, 2.0f);
    EXPECT_FLOAT_EQ(a.y, 3.0f);
    EXPECT_FLOAT_EQ(b.z, 0.0f);
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    clock.Frame(0.5f);
    EXPECT_EQ(color.GetUnscaledTimeValue(clock), (engine::Color{1.0f, 0.0f, 0.2f, 0.0f}));
}

// The shorthands read the engine's own clocks; a fresh Time stands still at zero.
TEST(EaserEngineClock, ReadsEngineTime) {
    const engine::Time time;
    FloatEaser easer(EaseType::Linear);
    easer.Start(3.0f, 4.0f, 1.0f, time);
    EXPECT_EQ(easer.GetScaledTimeValue(time), 3.0f);
    EXPECT_EQ(easer.GetUnscaledTimeValue(time), 3.0f);
    // No time passes on either clock, so the one second never runs out however often the easer is
    // asked.
    EXPECT_FALSE(easer.Finished());
}
