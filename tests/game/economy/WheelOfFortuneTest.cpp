// The wheel of fortune: where a swing stops (a table of release speeds with the random change
// seeded or off), the segments and their gaps, the drag that turns the disc, the reward pools
// over many draws, the free spin's timer across restarts and clocks put back, and the video spins
// (two per opening, never a third).
#include "EconomyTestWorld.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/RecordingServices.h"
#include "game/core/services/IOnlineTester.h"
#include "game/economy/wheel/WheelOfFortune.h"
#include "game/economy/wheel/WheelTimer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using State = WheelOfFortune::State;

class Online : public IOnlineTester {
public:
    bool isOnline = true;
    bool online() const override { return isOnline; }
};

engine::DateTime Noon() {
    return *engine::DateTime::FromParts(2026, 6, 1, 12, 0, 0);
}

class WheelOfFortuneTest : public economytest::EconomyFixture {
protected:
    WheelOfFortune* wheel = nullptr;
    WheelTimer* timer = nullptr;
    std::shared_ptr<RecordingAdManager> ads;
    std::shared_ptr<Online> online;
    std::vector<std::pair<std::string, int32_t>> paid;
    std::vector<WheelOfFortuneSoundID> sounds;
    engine::SubscriptionSet subscriptions;
    engine::DateTime clock = Noon();

    static std::vector<WheelOfFortune::Reward> EightRewards() {
        std::vector<WheelOfFortune::Reward> rewards(8);
        for (size_t i = 0; i < rewards.size(); ++i)
            rewards[i].itemRewards.push_back({"coins", static_cast<int32_t>(10 * (i + 1)), "coin"});
        rewards[4].isJackpot = true;
        rewards[4].poolRewards.push_back({"boosters", 2, 1});
        return rewards;
    }

    void StartWheel(bool withVideo = false) {
        subscriptions.Clear();
        Start();
        world->wallClock().SetVirtual(clock);
        ads = InstallFake<IAdManager, RecordingAdManager>(*world);
        ads->available = withVideo;
        online = InstallFake<IOnlineTester, Online>(*world);
        engine::GameObject& root = world->CreateObject("WheelOfFortune");
        root.SetActive(false);
        root.AddComponent<engine::RectTransform>();
        wheel = &root.AddComponent<WheelOfFortune>();
        timer = &root.AddComponent<WheelTimer>();
        engine::GameObject& disc = world->CreateObject("Disc", &root.transform());
        disc.AddComponent<engine::RectTransform>();
        wheel->rectTransWheel = &disc;
        wheel->rewards = EightRewards();
        wheel->rewardPools.push_back(
            {"boosters", {{"booster_time", "a"}, {"booster_small", "b"}, {"booster_big", "c"}}});
        wheel->startSpeedMin = 100.0f;
        wheel->startSpeedMax = 1000.0f;
        wheel->decelerationMin = wheel->decelerationMax = 100.0f;
        wheel->speedStop = 0.5f;
        wheel->speedRand = 0.0f;
        wheel->randomSeed = 7;
        root.SetActive(true);
        wheel->Init(true);
        world->RunFrame(0.02f, 0.02f);
        subscriptions += WheelOfFortune::OnReward().Subscribe(
            [this](const std::string& id, int32_t count, engine::Vec2) { paid.emplace_back(id, count); });
        subscriptions +=
            WheelOfFortune::OnSound().Subscribe([this](WheelOfFortuneSoundID id) { sounds.push_back(id); });
    }
    void RestartWheel(bool withVideo = false) {
        kv->Flush();
        StartWheel(withVideo);
    }
    void TearDown() override {
        subscriptions.Clear();
        EconomyFixture::TearDown();
    }

    // Grabs the disc and lets go at `speed`, then lets it run out.
    void Swing(float speed) {
        engine::PointerEventData data;
        data.position = wheel->wheelCenter + engine::Vec2(0.0f, 100.0f);
        data.pressHit = wheel->rectTransWheel.get();
        wheel->OnPointerDown(data);
        ASSERT_EQ(wheel->state, State::hold);
        wheel->wheelCurrentSpeed = speed;
        wheel->OnPointerUp(data);
        ASSERT_EQ(wheel->state, State::rotate);
        for (int i = 0; i < 100000 && wheel->state == State::rotate; ++i)
            wheel->StepRotation(0.01f);
    }
    void Advance(double seconds) {
        clock = clock.AddSeconds(seconds);
        world->wallClock().SetVirtual(clock);
    }
};

TEST_F(WheelOfFortuneTest, SegmentsCoverTheirShareOfTheDiscLessTheGaps) {
    StartWheel();
    const std::vector<std::pair<float, int32_t>> table = {
        {0.0f, 0},   {21.5f, 0},  {21.6f, -1}, {22.5f, -1}, {23.5f, 1},  {45.0f, 1},  {66.5f, 1}, {67.0f, -1},
        {338.5f, 0}, {359.9f, 0}, {360.0f, 0}, {-10.0f, 0}, {-45.0f, 7}, {405.0f, 1}, {180.0f, 4}};
    for (const auto& [rotation, reward] : table)
        EXPECT_EQ(wheel->GetRewardAt(rotation), reward) << "at " << rotation;
}

TEST_F(WheelOfFortuneTest, ASwingStopsOnTheSegmentItsSpeedCarriesItTo) {
    // With a constant slowing of 100 deg/s² a wheel let go at v turns about v²/200 degrees.
    const std::vector<std::pair<float, int32_t>> table = {
        {0.0f, 1},    // a tap: the least speed, 100 deg/s, about 50 degrees
        {50.0f, 1},   // a weak swing is raised to the least speed
        {-50.0f, 7},  // ... in its own direction
        {300.0f, 2},  // 450 degrees: 90
        {-300.0f, 6}, // -450 degrees: 270
        {400.0f, 2},  // 800 degrees: 80
        {500.0f, 4},  // 1250 degrees: 170
        {600.0f, 0},  // 1800 degrees: 0
    };
    for (const auto& [speed, segment] : table) {
        clock = Noon();
        StartWheel();
        wheel->Show();
        Swing(speed);
        EXPECT_EQ(wheel->state, State::collect) << "speed " << speed;
        EXPECT_EQ(wheel->lastSegment, segment) << "speed " << speed;
    }
}

TEST_F(WheelOfFortuneTest, TheRandomChangeOfTheReleaseSpeedRepeatsWithItsSeed) {
    std::map<uint32_t, float> stops;
    for (uint32_t seed : {1u, 2u, 1u}) {
        clock = Noon();
        StartWheel();
        wheel->speedRand = 200.0f;
        wheel->Seed(seed);
        wheel->Show();
        Swing(400.0f);
        if (stops.count(seed)) {
            EXPECT_FLOAT_EQ(stops[seed], wheel->wheelCurrentRotation);
        }
        stops[seed] = wheel->wheelCurrentRotation;
    }
    EXPECT_NE(stops[1], stops[2]);
}

TEST_F(WheelOfFortuneTest, AWheelStoppingInAGapCreepsOnToTheNextSegment) {
    StartWheel();
    wheel->Show();
    // Slow, in the gap between segments 0 and 1, with frames long enough to stop it at once.
    for (float speed : {0.4f, -0.4f}) {
        wheel->wheelCurrentRotation = speed > 0.0f ? 22.0f : 23.0f;
        wheel->wheelCurrentSpeed = speed;
        wheel->SetState(State::rotate);
        for (int i = 0; i < 100000 && wheel->state == State::rotate; ++i)
            wheel->StepRotation(0.01f);
        EXPECT_EQ(wheel->state, State::collect);
        EXPECT_EQ(wheel->lastSegment, speed > 0.0f ? 1 : 0);
        // A little into the segment, not on its edge.
        EXPECT_GE(wheel->wheelCurrentRotation, speed > 0.0f ? 25.0f : 19.4f);
        EXPECT_LE(wheel->wheelCurrentRotation, speed > 0.0f ? 25.1f : 20.0f);
    }
}

TEST_F(WheelOfFortuneTest, TheDiscFollowsTheFingerAcrossTheSeamWithoutATurnTheOtherWay) {
    StartWheel();
    wheel->Show();
    engine::PointerEventData data;
    data.position = wheel->wheelCenter + engine::Vec2(0.0f, 100.0f);
    data.pressHit = wheel->rectTransWheel.get();
    wheel->OnPointerDown(data);
    // A little counter-clockwise: the wheel turns a little counter-clockwise, slowly.
    world->RunFrame(0.1f, 0.1f);
    data.position = wheel->wheelCenter + engine::Vec2(-17.36f, 98.48f); // 10 degrees
    wheel->OnItemDrag(&data);
    EXPECT_NEAR(wheel->rotDiff, 10.0f, 0.1f);
    EXPECT_NEAR(wheel->wheelCurrentSpeed, 100.0f, 1.0f);
    // Then clockwise past the start: the speed turns negative by the few degrees moved.
    data.position = wheel->wheelCenter + engine::Vec2(17.36f, 98.48f); // -10 degrees
    wheel->OnItemDrag(&data);
    EXPECT_NEAR(wheel->rotDiff, -20.0f, 0.1f);
    wheel->OnItemDrag(nullptr); // a missing notice is logged and changes nothing
    EXPECT_NEAR(wheel->rotDiff, -20.0f, 0.1f);
    // A fling is held to the top speed.
    data.position =
        wheel->wheelCenter + engine::Vec2(100.0f, 0.0f); // a quarter turn in a hundredth of a second
    world->RunFrame(0.01f, 0.01f);
    wheel->OnItemDrag(&data);
    EXPECT_FLOAT_EQ(wheel->wheelCurrentSpeed, -wheel->startSpeedMax);
}

TEST_F(WheelOfFortuneTest, PoolsDrawDifferentEntriesInFairShares) {
    WheelOfFortune::RewardPool pool{"p", {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}}};
    std::mt19937 random(3);
    EXPECT_TRUE(pool.GetItems(0, random).empty());
    EXPECT_TRUE(pool.GetItems(-2, random).empty());
    for (int32_t all : {5, 9}) {
        const auto drawn = pool.GetItems(all, random);
        ASSERT_EQ(drawn.size(), 5u);
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i].id, pool.entries[i].id);
    }
    std::map<std::string, int> seen;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const auto drawn = pool.GetItems(3, random);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_TRUE(drawn[0].id != drawn[1].id && drawn[1].id != drawn[2].id && drawn[0].id != drawn[2].id);
        for (const auto& item : drawn)
            ++seen[item.id];
    }
    // Each entry is in 3 of 5 draws.
    for (const auto& [id, count] : seen)
        EXPECT_NEAR(count / static_cast<double>(kDraws), 0.6, 0.01) << id;
}

TEST_F(WheelOfFortuneTest, TheJackpotPaysItsCoinsAndTwoDifferentBoosters) {
    StartWheel();
    wheel->Show();
    Swing(500.0f);
    ASSERT_EQ(wheel->lastSegment, 4);
    EXPECT_TRUE(wheel->rewardIsJackpot);
    ASSERT_EQ(wheel->wonRewards().size(), 3u);
    EXPECT_EQ(wheel->wonRewards()[0].id, "coins");
    EXPECT_NE(wheel->wonRewards()[1].id, wheel->wonRewards()[2].id);
    EXPECT_EQ(sounds.back(), WheelOfFortuneSoundID::stopJackpot);
    wheel->OnCollect();
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_EQ(paid[0], std::make_pair(std::string("coins"), 50));
    EXPECT_EQ(paid[1].second, 1);
}

TEST_F(WheelOfFortuneTest, TheFreeSpinComesOncePerHourAcrossRestartsAndNotFromAClockPutBack) {
    StartWheel();
    EXPECT_TRUE(WheelTimer::ready()); // a fresh install spins at once
    wheel->Show();
    EXPECT_EQ(wheel->Offer(), "free");
    Swing(300.0f);
    wheel->OnCollect();
    EXPECT_EQ(wheel->state, State::close); // no video: nothing more
    EXPECT_FALSE(WheelTimer::ready());
    EXPECT_EQ(PersistentKeys::Read(*kv, PersistentKeys::wofTimeNext), "2026-06-01 13:00:00");
    // Opening again offers nothing and the disc refuses a grab.
    wheel->OnBack();
    wheel->Show();
    EXPECT_EQ(wheel->Offer(), "none");
    engine::PointerEventData data;
    data.pressHit = wheel->rectTransWheel.get();
    wheel->OnPointerDown(data);
    EXPECT_EQ(wheel->state, State::start);
    EXPECT_EQ(sounds.back(), WheelOfFortuneSoundID::notPossible);

    Advance(50 * 60);
    RestartWheel();
    EXPECT_FALSE(WheelTimer::ready());
    EXPECT_EQ(WheelTimer::TimeLeft(), engine::TimeSpan::FromMinutes(10));
    // A clock put back a day gives no spin, and the wait stays one hour at most.
    Advance(-24 * 3600);
    RestartWheel();
    EXPECT_FALSE(WheelTimer::ready());
    EXPECT_EQ(WheelTimer::TimeLeft(), engine::TimeSpan::FromHours(1));
    Advance(3599);
    world->RunFrame(0.02f, 0.02f);
    EXPECT_FALSE(WheelTimer::ready());
    Advance(1);
    EXPECT_TRUE(WheelTimer::ready());
    wheel->Show();
    EXPECT_EQ(wheel->Offer(), "free");
}

TEST_F(WheelOfFortuneTest, AnUnreadableStoredTimeMeansTheSpinIsDue) {
    kv->SetString("wof_timeNext", "13:00 tomorrow");
    StartWheel();
    EXPECT_TRUE(WheelTimer::ready());
}

TEST_F(WheelOfFortuneTest, AVideoBuysTwoMoreSpinsPerOpeningAndNoThird) {
    StartWheel(true);
    wheel->Show();
    EXPECT_EQ(wheel->Offer(), "free");
    for (int spin = 0; spin < 3; ++spin) {
        Swing(300.0f);
        wheel->OnCollect();
        if (spin == 2) break;
        ASSERT_EQ(wheel->state, State::retry) << "after spin " << spin;
        EXPECT_EQ(wheel->Offer(), "video");
        wheel->OnRetryClicked();
        EXPECT_EQ(wheel->state, State::video);
        // A video closed early goes back to the offer; a finished one buys the spin.
        ads->Answer(RewardedVideoAnswer::skipped);
        EXPECT_EQ(wheel->state, State::retry);
        wheel->OnRetryClicked();
        ads->Answer(RewardedVideoAnswer::finished);
        EXPECT_EQ(wheel->state, State::start);
        EXPECT_EQ(wheel->Offer(), "video");
    }
    EXPECT_EQ(wheel->state, State::close);
    EXPECT_EQ(wheel->retryCounter, 2);
    EXPECT_EQ(PersistentKeys::Read(*kv, PersistentKeys::wofRepititions), 2);
    // Offline, no video is offered even when one would be there.
    wheel->OnBack();
    online->isOnline = false;
    wheel->Show();
    EXPECT_EQ(wheel->Offer(), "none");
    online->isOnline = true;
    world->RunFrame(0.02f, 0.02f);
    EXPECT_EQ(wheel->Offer(), "video"); // a new opening: two more
}

TEST_F(WheelOfFortuneTest, TheWheelCannotBeLeftWhileSpinningAndKeepsAnUncollectedReward) {
    StartWheel();
    wheel->Show();
    engine::PointerEventData data;
    data.pressHit = wheel->rectTransWheel.get();
    wheel->OnPointerDown(data);
    wheel->OnPointerUp(data);
    ASSERT_EQ(wheel->state, State::rotate);
    EXPECT_TRUE(wheel->OnBack());
    EXPECT_TRUE(wheel->show);
    EXPECT_EQ(sounds.back(), WheelOfFortuneSoundID::notPossible);
    for (int i = 0; i < 100000 && wheel->state == State::rotate; ++i)
        wheel->StepRotation(0.01f);
    const int32_t segment = wheel->lastSegment;
    EXPECT_TRUE(wheel->OnBack());
    EXPECT_FALSE(wheel->show);
    EXPECT_TRUE(paid.empty());
    wheel->Show();
    world->RunFrame(0.02f, 0.02f);
    EXPECT_EQ(wheel->state, State::collect);
    EXPECT_EQ(wheel->Offer(), "none");
    wheel->OnCollect();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].second, 10 * (segment + 1));
}

} // namespace
