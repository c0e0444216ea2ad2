// The run's screens in a bare world: the stopwatch with the time booster, the obstacle booster
// forgiving faults, and the result screen paying its coins exactly once on every way out.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/RecordingServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IOnlineTester.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/core/services/IStoreLink.h"
#include "game/courses/CourseSaveData.h"
#include "game/riding/run/BoosterIndicator.h"
#include "game/riding/run/CourseEnd.h"
#include "game/riding/run/CourseErrors.h"
#include "game/riding/run/RidingUI.h"
#include "game/riding/run/RunScoring.h"
#include "game/riding/run/Stopwatch.h"
#include "game/riding/run/UICountdown.h"
#include "game/session/scene/CourseSelectionFlags.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A tenth of a second has no exact binary form, so sums of many frames can be slightly off.
constexpr float kFrame = 0.1f;

engine::Text& AddText(engine::World& world, const char* name) {
    engine::GameObject& go = world.CreateObject(name);
    go.AddComponent<engine::RectTransform>();
    return go.AddComponent<engine::Text>();
}

TEST(StopwatchTest, TheTimeBoosterHoldsTheClockAtZeroForItsSecondsOfRealTime) {
    engine::World world;
    engine::GameObject& go = world.CreateObject("Stopwatch");
    Stopwatch& watch = go.AddComponent<Stopwatch>();
    engine::Text& shown = AddText(world, "Time");
    watch.timeText = &shown;
    world.RunFrame(kFrame);
    watch.Init();
    EXPECT_EQ(shown.text(), "0.000");
    EXPECT_TRUE(watch.IsStopped());

    // Starts negative so that the check for a positive value below also fails if the event never
    // fires.
    float frozenLeft = -1.0f;
    engine::Subscription s = watch.onBoosterActive.Subscribe([&](float left) { frozenLeft = left; });
    watch.StartTime(5.0f);
    // Game time stopped: the clock runs on real time all the same.
    for (int i = 0; i < 48; ++i) {
        // The first argument is game time and the second real time, so only real time moves here.
        world.RunFrame(0.0f, kFrame);
        ASSERT_EQ(shown.text(), "0.000") << "after " << (i + 1) * kFrame << " s";
    }
    // 48 frames make 4.8 s, which leaves about 0.2 s of the five.
    EXPECT_GT(frozenLeft, 0.0f);
    EXPECT_FLOAT_EQ(Stopwatch::ElapsedTime(), 0.0f);
    for (int i = 0; i < 2; ++i)
        world.RunFrame(0.0f, kFrame); // the booster runs out at 5 s
    EXPECT_EQ(watch.boosterTime(), 0.0f);
    for (int i = 0; i < 10; ++i)
        world.RunFrame(0.0f, kFrame);
    // Ten frames after the booster ran out make 1.0 s; the tolerance is one frame plus a little
    // rounding.
    EXPECT_NEAR(Stopwatch::ElapsedTime(), 1.0f, 0.11f);
    // The run-out check of the riding screen: twice a huge target is never reached at once.
    EXPECT_FALSE(watch.IsOver(RunScoring::TimeLimit(2000000000)));
    // About one second has been counted, so a limit of zero is already passed.
    EXPECT_TRUE(watch.IsOver(RunScoring::TimeLimit(0)));
    watch.StopTime();
    const float frozen = Stopwatch::ElapsedTime();
    // Game time moves in these frames, yet the stopped reading must stay exactly the same.
    for (int i = 0; i < 10; ++i)
        world.RunFrame(kFrame);
    EXPECT_EQ(Stopwatch::ElapsedTime(), frozen);
    // About one second stands on the clock, more than the limit of zero, but a stopped clock does
    // not report a run as over.
    EXPECT_FALSE(watch.IsOver(0.0));
}

TEST(RidingUITest, TheObstacleBoosterForgivesItsFaultsThenFaultsCount) {
    engine::World world;
    auto sounds = InstallFake<ISoundPlayer, RecordingSoundPlayer>(world);
    engine::GameObject& screenObject = world.CreateObject("RidingUI");
    RidingUI& screen = screenObject.AddComponent<RidingUI>();
    CourseErrors& errors = world.CreateObject("Errors").AddComponent<CourseErrors>();
    engine::GameObject& indicatorObject = world.CreateObject("ObstacleBooster");
    BoosterIndicator& indicator = indicatorObject.AddComponent<BoosterIndicator>();
    engine::Text& count = AddText(world, "Count");
    indicator.count = &count;
    world.RunFrame(kFrame);

    // A booster worth 2 in the obstacle slot, as the screen sets it up when it is shown.
    screen.activeBoosterIndicators[2] = &indicator;
    // Two faults are covered: the first takes the shown count from 2 to 1, the second from 1 to 0,
    // and the third is the first to count.
    screen.boosterErrorsLeft = 2;
    CourseErrors::AddObstaclePieceError();
    EXPECT_EQ(count.text(), "1");
    EXPECT_EQ(sounds->Count("consumeErrorBooster"), 1);
    CourseErrors::AddObstaclePieceError();
    // Using up the last forgiven fault marks the indicator as depleted and has a sound of its own.
    EXPECT_EQ(count.text(), "0");
    EXPECT_TRUE(indicator.depleted());
    EXPECT_EQ(sounds->Count("depleteErrorBooster"), 1);
    world.RunFrame(kFrame);
    // Read after a frame, so a forgiven fault that was merely counted late would show up here.
    EXPECT_EQ(errors.ObstaclePiecesDropped, 0);
    EXPECT_EQ(sounds->Count("error"), 0);

    CourseErrors::AddObstaclePieceError();
    world.RunFrame(kFrame);
    EXPECT_EQ(errors.ObstaclePiecesDropped, 1);
    // One dropped piece at 4.0 points, with no trace of the two forgiven ones.
    EXPECT_EQ(errors.TotalErrors(), 4.0f);
    EXPECT_EQ(sounds->Count("error"), 1);
}

TEST(BoosterIndicatorTest, DelayedSoundsPlayByRisingDelayAndSkipRepeatedDelays) {
    const std::vector<DelayedSoundInfo> sounds = {
        {"c", 3.0f}, {"a", 1.0f}, {"b", 2.0f}, {"a2", 1.0f}, {"b2", 2.0f}};
    // The result holds indices into the list, not names. Delay 1.0 occurs at 1 and 3, delay 2.0 at
    // 2 and 4, and delay 3.0 at 0. The earlier entry of each equal pair wins, which gives 1, 2, 0.
    EXPECT_EQ(BoosterIndicator::DelayedSoundOrder(sounds), (std::vector<size_t>{1, 2, 0}));
    EXPECT_TRUE(BoosterIndicator::DelayedSoundOrder({}).empty());
}

// Holds reward flights until the test lands them, as the flying-rewards display would.
class HeldFlights : public IRewardDisplay {
public:
    void Fly(RewardFlight flight) override { flights.push_back(std::move(flight)); }
    engine::Event<FlyingObjectType, bool>& FlyEvent() override { return event; }
    // Lands up to n flights, oldest first, and stops early when none are left. With 30 held,
    // Land(10) followed by Land(20) empties the list.
    void Land(size_t n) {
        for (size_t i = 0; i < n && !flights.empty(); ++i) {
            RewardFlight f = std::move(flights.front());
            // The flight leaves the list before its callback runs, so the callback sees only what
            // is still in the air and may add new flights.
            flights.erase(flights.begin());
            // The second argument is true just for the flight that empties the list: after 30
            // flights, the thirtieth.
            if (f.onArrived) f.onArrived(f, flights.empty());
        }
    }
    std::vector<RewardFlight> flights;
    engine::Event<FlyingObjectType, bool> event;
};

// The store as the result screen pays into it when no game state runs: every payout recorded.
class PayoutStore : public IStoreLink {
public:
    // Keeps a reference to the caller's list, so that list has to outlive the store and whatever
    // holds it.
    explicit PayoutStore(std::vector<int32_t>& out) : m_out(out) {}
    void SetGameCallbacks(GameStoreCallbacks) override {}
    void ClearGameCallbacks() override {}
    engine::Event<const StorePurchase&>& PurchaseEvent() override { return m_purchase; }
    engine::Event<int32_t>& StoreSoundEvent() override { return m_sound; }
    void RepurchaseAll() override {}
    std::optional<StoreItemFacts> FindItem(std::string_view) const override { return std::nullopt; }
    // Each call adds one entry, so a test can tell one payout of 30 from three of 10. The flag is
    // not recorded.
    void AddCoins(int32_t amount, bool) override { m_out.push_back(amount); }
    void ShowItem(const std::string&, bool) override {}
    void ShowOverview() override {}
    void ShowCategory(const std::string&, int32_t, int32_t, const std::string&, bool) override {}

private:
    std::vector<int32_t>& m_out;
    engine::Event<const StorePurchase&> m_purchase;
    engine::Event<int32_t> m_sound;
};

// Opens the result screen on a saved three-star run, with recording fakes for the store and the
// flying rewards. Tests drive it through Open and Close and read the outcome from payouts.
class CourseEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store has to be set before the run is saved below, because the screen later starts
        // from those saved stats.
        CourseSaveData::SetStore(&store);
        CourseSaveData::SelectedCourseFilePath = "Courses/Test/0_easy";
        CourseSaveData::SelectedWrongSaveKey = "Courses/Test/0_easy";
        CourseSelectionFlags::customMode = false;
        CourseSelectionFlags::editorMode = false;
        // Three stars at the 10 coins set further down give the 30 coins that the tests expect on
        // opening.
        CourseSaveData::SaveCourseUserStats(CourseSaveData::SelectedCourseFilePath, 30.0f, 3, 0, false);
        world.services().Provide<IStoreLink>(std::make_shared<PayoutStore>(payouts));
        world.services().Provide<IRewardDisplay>(display);
        // The deleter does nothing because the store is a member of the fixture; an owning pointer
        // would delete it a second time.
        world.services().Provide<engine::KeyValueStore>(
            std::shared_ptr<engine::KeyValueStore>(&store, [](engine::KeyValueStore*) {}));
        engine::GameObject& go = world.CreateObject("CourseResult");
        screen = &go.AddComponent<CourseEnd>();
        // Without a loaded course the difficulty code is empty.
        screen->difficultyRewards = {{"", 10}};
        world.RunFrame(kFrame);
    }
    // These values are static and outlive the fixture, so they are reset to keep the next test
    // from seeing a store that no longer exists.
    void TearDown() override {
        CourseSaveData::SetStore(nullptr);
        CourseSaveData::SelectedCourseFilePath.clear();
        CourseSaveData::SelectedWrongSaveKey.clear();
    }
    void Open() {
        screen->Show(true, UISystem::UIStateID::courseResult, UISystem::UIStateID::riding, false, {});
    }
    // Leaving takes two steps: Show(false) begins it, and the leftHide event, sent by hand here,
    // reports that the hiding animation has ended.
    void Close() {
        screen->Show(false, UISystem::UIStateID::courseSelection, UISystem::UIStateID::courseResult, false,
                     {});
        screen->OnAnimEvent(UISystem::UIAnimEventType::leftHide);
    }
    // Sums all payouts, for tests where the total matters and not the number of payments.
    int64_t Paid() const {
        int64_t sum = 0;
        for (int32_t p : payouts)
            sum += p;
        return sum;
    }

    engine::MemoryKeyValueStore store;
    std::shared_ptr<HeldFlights> display = std::make_shared<HeldFlights>();
    // Before the world: the screen pays what is left when the world takes it down.
    std::vector<int32_t> payouts;
    engine::World world;
    CourseEnd* screen = nullptr;
};

TEST_F(CourseEndTest, EveryWayOffTheScreenPaysOnce) {
    engine::LogCapture log;
    const char* ways[] = {"confirm", "back", "retry", "another state"};
    for (const char* way : ways) {
        // The same screen serves all four ways, so the list is emptied to leave only this round's
        // payment.
        payouts.clear();
        Open();
        EXPECT_EQ(screen->coinsToAward, 30) << way;
        EXPECT_EQ(screen->shownStars(), 3) << way;
        // "another state" matches no branch below: nothing is pressed, and the payment has to come
        // from Close alone.
        const std::string w = way;
        if (w == "confirm")
            screen->OnButton("confirm");
        else if (w == "back")
            EXPECT_TRUE(screen->OnBack());
        else if (w == "retry")
            screen->OnButton("retry");
        // Whatever asked for it, the screen then leaves; leaving pays what is left.
        Close();
        // Comparing the whole list catches a second payment as well as one split into parts, which
        // a sum would not.
        EXPECT_EQ(payouts, std::vector<int32_t>{30}) << way;
        EXPECT_EQ(screen->coinsToAward, 0) << way;
        EXPECT_FALSE(screen->OnBack()) << way << ": back is not taken while hidden";
    }
}

TEST_F(CourseEndTest, DoublingCoinsStillFlyingArePaidWithTheRestAndNeverTwice) {
    // The fake answers at once that the video was watched to the end, so the doubling is earned
    // within the button call.
    InstallFake<IAdManager, RecordingAdManager>(world)->autoAnswer = RewardedVideoAnswer::finished;
    Open();
    screen->OnButton("double");
    EXPECT_TRUE(screen->earnedDoublePoints);
    // The doubling sends one flight per coin, 30 in all, on top of the 30 coins already held.
    ASSERT_EQ(display->flights.size(), 30u);
    display->Land(10);
    // Ten landed coins join the 30 held and make 40; the other 20 are still counted as in flight.
    EXPECT_EQ(screen->coinsToAward, 40);
    EXPECT_EQ(screen->coinsInFlight(), 20);
    EXPECT_EQ(screen->rewardShown(), 40);
    // Confirming now pays all 60 in one flight, though 20 have not landed yet.
    screen->OnButton("confirm");
    EXPECT_EQ(payouts, std::vector<int32_t>{60});
    // These coins were part of the 60 already paid, so their landing must not build up a new
    // amount to award.
    display->Land(20);
    EXPECT_EQ(screen->coinsToAward, 0);
    Close();
    // Closing pays what is left, which is nothing, so the total stays at 60.
    EXPECT_EQ(Paid(), 60);

    // The next showing starts afresh from its own stars.
    payouts.clear();
    Open();
    EXPECT_EQ(screen->coinsToAward, 30);
    EXPECT_FALSE(screen->earnedDoublePoints);
}

TEST_F(CourseEndTest, UnpaidCoinsAreNotLostWhenNothingCanTakeThem) {
    engine::LogCapture log;
    // With no store to pay into, confirming must keep the 30 coins and not set them to zero.
    world.services().Remove<IStoreLink>();
    Open();
    screen->OnButton("confirm");
    EXPECT_EQ(screen->coinsToAward, 30);
    world.services().Provide<IStoreLink>(std::make_shared<PayoutStore>(payouts));
    // The store is back, so the next way out pays the amount kept from the failed attempt, and
    // pays it once.
    EXPECT_TRUE(screen->OnBack());
    EXPECT_EQ(payouts, std::vector<int32_t>{30});
}

TEST_F(CourseEndTest, TheVideoHintIsShownOnce) {
    engine::LogCapture log;
    // The key must be missing at first, otherwise the value read at the end would prove nothing.
    EXPECT_FALSE(store.HasKey(CourseEnd::kRewardedVideoHintKey));
    Open();
    screen->OnAnimEvent(UISystem::UIAnimEventType::visible);
    EXPECT_EQ(store.GetInt(CourseEnd::kRewardedVideoHintKey, 0), 1);
}

} // namespace

namespace {

TEST(UICountdownTest, ACountdownOfThreeShowsThreeTwoOneEachWithItsSoundThenFinishes) {
    engine::World world;
    auto sounds = InstallFake<ISoundPlayer, RecordingSoundPlayer>(world);
    engine::GameObject& go = world.CreateObject("Countdown");
    go.AddComponent<engine::RectTransform>();
    UICountdown& countdown = go.AddComponent<UICountdown>();
    engine::Text& number = AddText(world, "Number");
    countdown.countdownText = &number;
    world.RunFrame(kFrame);
    // The widget hides itself until a countdown is started.
    EXPECT_FALSE(go.activeSelf());

    countdown.StartCountdown(3);
    std::vector<std::string> shown;
    // The bound of 50 frames, or 5 s, makes a countdown that never finishes fail the test and not
    // hang it.
    for (int i = 0; i < 50 && !countdown.countdownFinished; ++i) {
        world.RunFrame(kFrame);
        // Each text is noted only when it differs from the last one, so a digit shown for many
        // frames appears once. Stopping at countdownFinished keeps the start word out of the list.
        if (go.activeSelf() && !countdown.countdownFinished &&
            (shown.empty() || shown.back() != number.text()))
            shown.push_back(number.text());
    }
    EXPECT_TRUE(countdown.countdownFinished);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(sounds->Count("countDown"), 3);
    // The horse sets off under the start word, which then fades away by itself.
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(countdown.showingMessage());
    // Checks that the last digit has been replaced without fixing the wording of the start word.
    EXPECT_NE(number.text(), "1");
    for (int i = 0; i < 100 && go.activeSelf(); ++i)
        world.RunFrame(kFrame);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_FALSE(countdown.showingMessage());
}

TEST(UICountdownTest, WithoutAStartWordTheWidgetHidesWhenTheCountEnds) {
    engine::World world;
    engine::GameObject& go = world.CreateObject("Countdown");
    go.AddComponent<engine::RectTransform>();
    UICountdown& countdown = go.AddComponent<UICountdown>();
    countdown.countdownText = &AddText(world, "Number");
    // Cleared before the countdown starts, so there is no start word to show at its end.
    countdown.goTextId.clear();
    world.RunFrame(kFrame);
    countdown.StartCountdown(1);
    for (int i = 0; i < 50 && !countdown.countdownFinished; ++i)
        world.RunFrame(kFrame);
    EXPECT_TRUE(countdown.countdownFinished);
    // With no message left to fade, the widget is already hidden when the loop sees the count
    // finished.
    EXPECT_FALSE(go.activeSelf());
}

} // namespace
