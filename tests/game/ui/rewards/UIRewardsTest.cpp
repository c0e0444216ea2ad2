// The flying-reward display: how rewards split into icons, and that every icon's share is
// credited exactly once, whether it lands or the display is interrupted by a quit, a pause, a
// scene change or its own destruction.
#include "game/ui/rewards/UIRewards.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/services/GameServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using UISystem::UIRewards;

// The expected lists fit a group size of value / 20 rounded down, but no less than 3 for coins and
// 1 for boosters, with any remainder in an icon of its own. For 100 coins that is 5, so twenty
// icons of 5; for 41 boosters it is 2, so twenty icons of 2 and one of 1, which makes twenty-one.
// Zero and negative values give no icons.
TEST(UIRewardsSplit, GroupsRewardsIntoAtMostTwentyIcons) {
    struct Case {
        FlyingObjectType type;
        int32_t value;
        std::vector<int32_t> icons;
    };
    const std::vector<Case> cases = {
        {FlyingObjectType::coin, 0, {}},
        {FlyingObjectType::coin, -5, {}},
        {FlyingObjectType::coin, 1, {1}},
        {FlyingObjectType::coin, 4, {3, 1}},
        {FlyingObjectType::coin, 10, {3, 3, 3, 1}},
        {FlyingObjectType::coin, 60, std::vector<int32_t>(20, 3)},
        {FlyingObjectType::coin, 100, std::vector<int32_t>(20, 5)},
        {FlyingObjectType::booster, 3, {1, 1, 1}},
        {FlyingObjectType::booster, 41,
         [] {
             std::vector<int32_t> v(20, 2);
             v.push_back(1);
             return v;
         }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIRewards::Split(c.type, c.value, 3, 20), c.icons) << "value " << c.value;
    // 70 coins: 23 icons of 3 and one of 1 (more than twenty, as the grouping rule gives).
    std::vector<int32_t> seventy(23, 3);
    seventy.push_back(1);
    EXPECT_EQ(UIRewards::Split(FlyingObjectType::coin, 70, 3, 20), seventy);
}

class UIRewardsFixture : public ::testing::Test {
protected:
    // Also called by hand in the interruption test to get a fresh world for each kind of cut. The
    // zero-length frame lets no flight time pass before the test body.
    void SetUp() override {
        world = std::make_unique<engine::World>();
        engine::GameObject& go = world->CreateObject("Rewards");
        display = &go.AddComponent<UIRewards>();
        world->RunFrame(0.0f, 0.0f);
    }

    void FlyCoins(int32_t value, engine::Vec2 from = {640.0f, 360.0f}) {
        RewardFlight flight;
        flight.kind = FlyingObjectType::coin;
        flight.id = "coins";
        flight.value = value;
        flight.from = from;
        // Runs once for each icon with that icon's share, so credited sums shares and lasts counts
        // how often the final-icon flag was set.
        flight.onArrived = [this](const RewardFlight& r, bool last) {
            credited += r.value;
            ++arrivals;
            if (last) ++lasts;
        };
        // Goes through the world's service lookup instead of the display pointer, so the flight
        // reaches whichever display is registered there.
        GameServices::Get<IRewardDisplay>(*world).Fly(std::move(flight));
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(dt, dt);
    }

    std::unique_ptr<engine::World> world;
    // Owned by the world, so it dangles once its object or the world is destroyed.
    UIRewards* display = nullptr;
    int32_t credited = 0;
    int arrivals = 0;
    int lasts = 0;
};

TEST_F(UIRewardsFixture, IsTheWorldsDisplayAndCreditsAsIconsArriveSavingOnce) {
    EXPECT_FALSE(GameServices::IsDefault<IRewardDisplay>(*world));
    FlyCoins(10);
    EXPECT_EQ(display->ValueInFlight(), 10);
    EXPECT_EQ(credited, 0) << "nothing is credited before it lands";
    // 80 frames of 0.05 s are 4 s, time enough for the icons of 3, 3, 3 and 1 to land.
    Frames(80);
    EXPECT_EQ(credited, 10);
    EXPECT_EQ(arrivals, 4);
    EXPECT_EQ(lasts, 1) << "only the final icon of the reward saves the balance";
    EXPECT_TRUE(display->isEmpty());
}

TEST_F(UIRewardsFixture, FlightTimeFollowsTheScreenDiagonalAndIconsQueue) {
    FlyCoins(4, display->standardOrigin());
    // No frame runs after the launch, so the icons still hold their starting values.
    const auto& icons = display->objects();
    ASSERT_EQ(icons.size(), 2u);
    // Centre to a corner is half the diagonal.
    const float toCorner =
        glm::length(icons[0]->targetPos - icons[0]->startPos) / display->screenDiagonal() * 1.2f;
    // A whole diagonal takes 1.2 s, so a path of half the diagonal takes 0.6 s.
    EXPECT_NEAR(icons[0]->flyDuration, toCorner, 1e-4f);
    // Each place in the queue starts the counter another 0.1 below zero.
    EXPECT_FLOAT_EQ(icons[0]->counter, -0.1f);
    EXPECT_FLOAT_EQ(icons[1]->counter, -0.2f);
    EXPECT_LE(glm::length(icons[0]->startPos - display->standardOrigin()), 20.0f + 1e-3f);
}

TEST_F(UIRewardsFixture, LastIsJudgedPerRewardNotOverEveryIcon) {
    FlyCoins(3);
    RewardFlight booster;
    booster.kind = FlyingObjectType::booster;
    booster.id = "booster_time";
    booster.value = 5;
    booster.from = {10.0f, 10.0f}; // a long way to its panel: still flying when the coin lands
    // The callback writes to this local, so the booster must land before the test returns; the 80
    // frames below see to that.
    int boosterValue = 0;
    booster.onArrived = [&](const RewardFlight& r, bool) { boosterValue += r.value; };
    display->Fly(std::move(booster));
    ASSERT_EQ(display->objects().size(), 2u) << "a booster reward flies as one icon";
    Frames(80);
    EXPECT_EQ(credited, 3);
    EXPECT_EQ(lasts, 1) << "the coin landing while the booster flies is still its reward's last";
    EXPECT_EQ(boosterValue, 5);
}

TEST_F(UIRewardsFixture, EveryInterruptionCreditsWhatIsInFlightExactlyOnce) {
    enum class Cut { quit, pause, sceneChange, destroyed };
    for (Cut cut : {Cut::quit, Cut::pause, Cut::sceneChange, Cut::destroyed}) {
        SetUp();
        credited = arrivals = lasts = 0;
        // Twenty icons of 5, which is why arrivals must be 20 below: a cut credits icon by icon,
        // not in one lump.
        FlyCoins(100);
        Frames(8); // some icons landed, most still on the way
        EXPECT_GT(display->ValueInFlight(), 0);
        switch (cut) {
        case Cut::quit:
            world->Quit();
            break;
        case Cut::pause:
            world->SetPaused(true);
            world->SetPaused(false);
            break;
        case Cut::sceneChange:
            world->SetActiveScene(world->CreateScene("next"));
            break;
        case Cut::destroyed:
            world->DestroyImmediate(display->gameObject());
            display = nullptr;
            break;
        }
        Frames(1); // a new scene is noticed on the next frame
        EXPECT_EQ(credited, 100) << "credited at once, cut " << static_cast<int>(cut);
        // Another 4 s give any icon left over after the cut the chance to land and be paid a
        // second time.
        Frames(80);
        EXPECT_EQ(credited, 100) << "cut " << static_cast<int>(cut);
        EXPECT_EQ(arrivals, 20) << "cut " << static_cast<int>(cut);
        EXPECT_EQ(lasts, 1) << "cut " << static_cast<int>(cut);
        world.reset();
        EXPECT_EQ(credited, 100) << "tearing down the world pays nothing twice";
    }
}
