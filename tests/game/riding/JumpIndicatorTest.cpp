/*
 * Checks how the jump indicator turns a value and a validity into marker scale, colour and fade.
 * SetUp builds one indicator with a child marker and runs a frame of zero seconds, so each fixture
 * test starts after the first update but with no fade time passed. Values go in through static
 * calls that act on the published instance; results are read back from the component and the
 * marker's transform. The last test uses no fixture, because it needs that instance to be null.
 */
#include "game/riding/obstacles/JumpIndicator.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Indicator : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& go = world.CreateObject("JumpIndicator");
        marker = &world.CreateObject("Marker", &go.transform());
        indicator = &go.AddComponent<JumpIndicator>();
        // The marker and scale are set before the first frame, so that frame already runs on a
        // complete component.
        indicator->marker = marker;
        indicator->identityScale = 2.0f;
        world.RunFrame(0.0f);
    }
    engine::World world;
    engine::GameObject* marker = nullptr;
    JumpIndicator* indicator = nullptr;
};

// Alpha is not compared, because it carries the fade, which has its own test.
void ExpectColor(const engine::Color& c, float r, float g, float b) {
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
}

} // namespace

TEST_F(Indicator, StartsYellowAtZeroAndIsPublished) {
    EXPECT_EQ(JumpIndicator::instance, indicator);
    EXPECT_FLOAT_EQ(JumpIndicator::Value(), 0.0f);
    // Created yellow, then one failing step toward red.
    const engine::Color y = JumpIndicator::kStartColor;
    ExpectColor(indicator->color(), y.r + (1 - y.r) * 0.05f, y.g * 0.95f, y.b * 0.95f);
}

TEST_F(Indicator, ValueScalesTheMarkerAndBlendsTheColour) {
    struct Case {
        float value;
        JumpIndicatorValidity validity;
        float value01, scale, t; // t: blend from fail to success
    };
    const Case cases[] = {
        {1.0f, JumpIndicatorValidity::Pass, 1.0f, 2.0f, 1.0f},
        {0.25f, JumpIndicatorValidity::Uncertain, 0.25f, 0.5f, 0.5f},
        {2.0f / 3.0f, JumpIndicatorValidity::Pass, 2.0f / 3.0f, 4.0f / 3.0f, 1.0f},
        {-3.0f, JumpIndicatorValidity::Pass, 0.0f, 0.0f, 0.0f},
        {7.0f, JumpIndicatorValidity::Uncertain, 1.0f, 2.0f, 1.0f},
        {NAN, JumpIndicatorValidity::Pass, 0.0f, 0.0f, 0.0f},
    };
    // Passing and uncertain values set the colour outright, so no case depends on the one before.
    // With identityScale 2, an uncertain 0.25 gives scale 0.5 and the halfway colour (0.5, 0.5,
    // 0). Values outside 0 to 1 are clamped and NAN counts as 0.
    for (const Case& c : cases) {
        JumpIndicator::SetValue(c.value, c.validity);
        EXPECT_FLOAT_EQ(JumpIndicator::Value(), c.value01) << c.value;
        EXPECT_FLOAT_EQ(JumpIndicator::markerScale().x, c.scale) << c.value;
        // The height stays at 0.3 whatever the value; only x and z follow it.
        EXPECT_FLOAT_EQ(JumpIndicator::markerScale().y, 0.3f);
        EXPECT_FLOAT_EQ(marker->transform().localScale().z, c.scale);
        ExpectColor(indicator->color(), 1.0f - c.t, c.t, 0.0f);
    }
}

TEST_F(Indicator, FailingStepsTurnTheColourRedGradually) {
    JumpIndicator::SetValue(1.0f, JumpIndicatorValidity::Pass); // green
    JumpIndicator::SetValue(1.0f, JumpIndicatorValidity::Fail);
    ExpectColor(indicator->color(), 0.05f, 0.95f, 0.0f);
    // Each failing call closes 5% of the remaining gap, so red is approached but not hit exactly;
    // after 401 calls the rest, 0.95^401, is far below the tolerance.
    for (int i = 0; i < 400; ++i)
        JumpIndicator::SetValue(1.0f, JumpIndicatorValidity::Fail);
    ExpectColor(indicator->color(), 1.0f, 0.0f, 0.0f);
}

TEST_F(Indicator, FadesInAndOutAtItsSpeedsWithoutOvershoot) {
    world.RunFrame(0.1f);
    EXPECT_NEAR(indicator->currentFade(), 0.5f, 1e-5f); // 5 per second
    EXPECT_NEAR(indicator->color().a, 0.5f, 1e-5f);
    // Half a second at 5 per second would add 2.5, so the fade must stop at 1.
    world.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(indicator->currentFade(), 1.0f);
    JumpIndicator::SetFade(true);
    world.RunFrame(0.2f);
    EXPECT_NEAR(indicator->currentFade(), 0.5f, 1e-5f); // 2.5 per second
    world.RunFrame(1.0f);
    EXPECT_FLOAT_EQ(indicator->currentFade(), 0.0f);
    JumpIndicator::Hide();
    EXPECT_FALSE(indicator->gameObject().activeSelf());
    JumpIndicator::Show();
    EXPECT_TRUE(indicator->gameObject().activeSelf());
}

TEST(IndicatorWithoutInstance, CallsAreIgnored) {
    // Fails if an indicator from an earlier test is still published after its world is gone.
    ASSERT_EQ(JumpIndicator::instance, nullptr);
    const float before = JumpIndicator::Value();
    JumpIndicator::SetValue(0.9f, JumpIndicatorValidity::Pass);
    JumpIndicator::Show();
    JumpIndicator::SetFade(true);
    EXPECT_FLOAT_EQ(JumpIndicator::Value(), before);
}
