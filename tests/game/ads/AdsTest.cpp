// Rewarded videos end to end over the desktop simulator (every answer reaches the feature once,
// on a later frame), the mediation sub-manager's load retries, the daily bonus once per calendar
// day, the online check and the simulator's settings file.
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/RewardedAdService.h"
#include "engine/services/simulator/RewardedAdSimulator.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/RecordingServices.h"
#include "game/ads/AdManager.h"
#include "game/ads/DailyVideoProvider.h"
#include "game/ads/MediationAdManager.h"
#include "game/ads/OnlineTester.h"
#include "game/ads/VideoCard.h"
#include "game/core/services/GameServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Passes the same step for both of the world's times. At the default step 60 frames make one
// second, which the frame counts below rely on.
void Frames(engine::World& world, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i)
        world.RunFrame(dt, dt);
}

// An ad manager over a service, as the UI root builds it.
struct AdsRig {
    // Provide the ad service before building the rig and run a frame or more afterwards: the first
    // load is requested once the components have started.
    explicit AdsRig(engine::World& world) {
        engine::GameObject& go = world.CreateObject("Ads");
        mediation = &go.AddComponent<MediationAdManager>();
        manager = &go.AddComponent<AdManager>();
        manager->maxAdManager = mediation;
    }
    // The static pointer would outlive the world and be seen by the next test. Tests declare the
    // rig after the world, so this runs before the world is destroyed.
    ~AdsRig() { AdManager::Instance = nullptr; }
    MediationAdManager* mediation = nullptr;
    AdManager* manager = nullptr;
};

TEST(RewardedVideo, EverySimulatedAnswerReachesTheFeatureOnceOnALaterFrame) {
    const struct {
        engine::SimulatedVideo simulated;
        std::optional<RewardedVideoAnswer> expected;
    } cases[] = {{engine::SimulatedVideo::finished, RewardedVideoAnswer::finished},
                 {engine::SimulatedVideo::skipped, RewardedVideoAnswer::skipped},
                 {engine::SimulatedVideo::failed, RewardedVideoAnswer::failed},
                 {engine::SimulatedVideo::none, RewardedVideoAnswer::none}};
    // Each answer gets its own world, so a load or an answer left over from one case cannot reach
    // the next.
    for (const auto& c : cases) {
        engine::World world;
        auto simulator = std::make_shared<engine::RewardedAdSimulator>(world);
        world.services().Provide<engine::RewardedAdService>(simulator);
        AdsRig rig(world);
        Frames(world, 4);
        IAdManager& ads = GameServices::Get<IAdManager>(world);
        // Proves that the manager has put itself in place as the ad service, so the calls below do
        // not go to a default stand-by.
        ASSERT_FALSE(GameServices::IsDefault<IAdManager>(world));
        ASSERT_TRUE(ads.IsRewardedVideoAdAvailable()) << "one ad is loaded after start";
        simulator->SetNextAnswer(c.simulated);
        std::vector<RewardedVideoAnswer> answers;
        ads.ShowRewardedVideo([&](RewardedVideoAnswer a) { answers.push_back(a); });
        // Nothing may be answered inside the call itself: a feature can finish its own set-up
        // before the callback runs.
        EXPECT_TRUE(answers.empty());
        // Two seconds cover a late reward's grace after "hidden".
        Frames(world, 150);
        // Exactly one answer, because a second would pay a reward twice and none would leave the
        // feature waiting.
        ASSERT_EQ(answers.size(), 1u) << engine::ToString(c.simulated);
        EXPECT_EQ(answers[0], *c.expected) << engine::ToString(c.simulated);
        EXPECT_FALSE(ads.IsVideoAdShowing());
        // The next ad is ready again, except while the simulator has none.
        EXPECT_EQ(ads.IsRewardedVideoAdAvailable(), c.simulated != engine::SimulatedVideo::none);
    }
}

TEST(RewardedVideo, TheVideoCardCountsAWatchedCardAsFinishedAndAnEarlyCloseAsSkipped) {
    for (const bool waitToTheEnd : {true, false}) {
        engine::World world;
        auto simulator = std::make_shared<engine::RewardedAdSimulator>(world);
        // The same simulator is registered under two types. The mediation needs the service
        // interface; the concrete type is added only in this test, the one with a card on screen.
        world.services().Provide<engine::RewardedAdSimulator>(simulator);
        world.services().Provide<engine::RewardedAdService>(simulator);
        AdsRig rig(world);
        engine::GameObject& cardObject = world.CreateObject("Card");
        // The panel is a child of the card's object, so hiding it leaves the card itself active
        // and able to show the next video.
        engine::GameObject& panel = world.CreateObject("Panel", &cardObject.transform());
        VideoCard& card = cardObject.AddComponent<VideoCard>();
        card.panel = &panel;
        Frames(world, 4);
        std::vector<RewardedVideoAnswer> answers;
        GameServices::Get<IAdManager>(world).ShowRewardedVideo(
            [&](RewardedVideoAnswer a) { answers.push_back(a); });
        Frames(world, 3);
        ASSERT_TRUE(card.playing());
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_TRUE(GameServices::Get<IAdManager>(world).IsVideoAdShowing());
        // 310 frames are about 5.2 s, enough to count as watched to the end. 60 frames are one
        // second, which has to count as an early close.
        Frames(world, waitToTheEnd ? 310 : 60);
        card.Close();
        EXPECT_FALSE(panel.activeSelf());
        // Closing hides the panel at once, but the answer may come later. 90 frames give it 1.5 s.
        Frames(world, 90);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], waitToTheEnd ? RewardedVideoAnswer::finished : RewardedVideoAnswer::skipped);
    }
}

// A service whose loads fail until told otherwise; it counts the load requests.
class FailingAds : public engine::RewardedAdService {
public:
    void Initialize(engine::RewardedAdListener& l) override {
        // The listener is stored before it is called back, because the callback comes from inside
        // this function and may lead straight to a load request.
        listener = &l;
        l.OnSdkInitialized();
    }
    void RemoveListener(const engine::RewardedAdListener&) override { listener = nullptr; }
    // Reports neither success nor failure. The test does that through the listener, so it decides
    // when each load ends.
    void LoadRewardedAd(std::string_view) override { ++loads; }
    bool IsRewardedAdReady(std::string_view) const override { return false; }
    void ShowRewardedAd(std::string_view) override {}
    engine::RewardedAdListener* listener = nullptr;
    int loads = 0;
};

TEST(MediationAdManager, FailedLoadsAreRetriedAfterDoublingWaitsUpTo64SecondsAndALoadResetsThem) {
    // Even a count of zero gives the shortest wait and not an immediate retry.
    EXPECT_EQ(MediationAdManager::RetryDelaySeconds(0), 2.0f);
    engine::World world;
    auto service = std::make_shared<FailingAds>();
    world.services().Provide<engine::RewardedAdService>(service);
    AdsRig rig(world);
    Frames(world, 1);
    ASSERT_EQ(service->loads, 1);
    // The second 64 shows the cap: plain doubling would give 128.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (float wait : expected) {
        const int before = service->loads;
        service->listener->OnRewardedAdLoadFailed("unit", "no fill");
        EXPECT_FLOAT_EQ(rig.mediation->retryIn(), wait);
        // For a wait of 2 s this runs 19 frames of 0.1 s, up to 1.9 s, where no load may have
        // happened. The two frames after it reach 2.1 s; the spare one absorbs rounding in the
        // summed steps.
        Frames(world, static_cast<int>(wait * 10) - 1, 0.1f);
        EXPECT_EQ(service->loads, before) << "not before " << wait << " s";
        Frames(world, 2, 0.1f);
        EXPECT_EQ(service->loads, before + 1) << "after " << wait << " s";
    }
    // A load resets the count, so the next failure waits 2 s again and not 64.
    service->listener->OnRewardedAdLoaded("unit");
    EXPECT_EQ(rig.mediation->adLoadingRetryAmount, 0);
    service->listener->OnRewardedAdLoadFailed("unit", "no fill");
    EXPECT_FLOAT_EQ(rig.mediation->retryIn(), 2.0f);
}

TEST(MediationAdManager, ARewardReportedJustAfterTheVideoClosedStillCounts) {
    engine::World world;
    auto service = std::make_shared<FailingAds>();
    world.services().Provide<engine::RewardedAdService>(service);
    AdsRig rig(world);
    Frames(world, 1);
    // Shown by hand: the service would have said it was ready.
    int success = 0, closed = 0;
    rig.mediation->OnRewardedAdLoaded("unit");
    // Differs from its base only in reporting a ready ad. Showing still does nothing, so the
    // displayed, hidden and reward calls come from the test in the order it wants.
    struct Ready : FailingAds {
        bool IsRewardedAdReady(std::string_view) const override { return true; }
    };
    auto ready = std::make_shared<Ready>();
    world.services().Provide<engine::RewardedAdService>(ready);
    // The mediation registered with the first service, so its listener is carried over by hand to
    // the replacement.
    ready->listener = service->listener;
    rig.mediation->ShowRewardedVideoAd([&] { ++success; }, nullptr, [&] { ++closed; });
    rig.mediation->OnRewardedAdDisplayed("unit");
    EXPECT_TRUE(rig.mediation->ShowingVideo());
    rig.mediation->OnRewardedAdHidden("unit");
    EXPECT_FALSE(rig.mediation->ShowingVideo());
    // 10 frames are about 0.17 s, still inside the grace period in which a closed video may yet be
    // rewarded.
    Frames(world, 10);
    rig.mediation->OnRewardedAdReceivedReward("unit");
    // A further 1.5 s would let a pending "closed" answer fire. The late reward has to have
    // cancelled it, leaving one success and nothing else.
    Frames(world, 90);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(closed, 0);
}

TEST(DailyVideoProvider, TheBonusIsOfferedOncePerCalendarDayAndAgainFromMidnight) {
    engine::World world;
    engine::MemoryKeyValueStore store;
    // The store is a local variable, so the deleter does nothing; the default one would delete an
    // object that was never allocated with new.
    world.services().Provide<engine::KeyValueStore>(
        std::shared_ptr<engine::KeyValueStore>(&store, [](engine::KeyValueStore*) {}));
    world.wallClock().SetVirtual(*engine::DateTime::FromParts(2026, 6, 1, 23, 59, 0));
    auto ads = InstallFake<IAdManager, RecordingAdManager>(world);
    // The fake then answers inside the request, so the results can be read right after the popup
    // returns.
    ads->autoAnswer = RewardedVideoAnswer::finished;
    auto events = InstallFake<IEventTracker, RecordingEventTracker>(world);
    engine::GameObject& go = world.CreateObject("Daily");
    DailyVideoProvider& daily = go.AddComponent<DailyVideoProvider>();
    Frames(world, 2);
    EXPECT_TRUE(daily.offered()) << "a fresh install offers it as soon as a video is ready";

    EXPECT_TRUE(daily.OnVideoPopup(UISystem::PopupRetval::yes));
    EXPECT_FALSE(daily.offered());
    EXPECT_EQ(events->events, std::vector<std::string>{"DailyVideo"});
    // The next offer is due at the coming midnight, one minute away here, and not 24 hours after
    // the video.
    EXPECT_EQ(store.GetString("daily_video_timeNext"), "2026-06-02 00:00:00");

    world.wallClock().AdvanceSeconds(50);
    // 200 frames are about 3.3 s, time for the provider to look at the clock again.
    Frames(world, 200);
    EXPECT_FALSE(daily.offered()) << "23:59:50 is still the same day";
    world.wallClock().AdvanceSeconds(10);
    Frames(world, 200);
    EXPECT_TRUE(daily.offered()) << "from midnight on";

    // No video: not offered, and a "no" to the question shows none.
    ads->available = false;
    Frames(world, 200);
    EXPECT_FALSE(daily.offered());
    EXPECT_FALSE(daily.OnVideoPopup(UISystem::PopupRetval::no));
    // The static pointer outlives this world, so it is cleared for whichever test comes next.
    DailyVideoProvider::instance = nullptr;
}

TEST(OnlineTester, LosingAndRegainingTheConnectionLogsEachOnceAndTellsEveryCallbackTwice) {
    engine::LogCapture log;
    engine::World world;
    auto net = std::make_shared<engine::FixedConnectivity>(true);
    world.services().Provide<engine::Connectivity>(net);
    engine::GameObject& go = world.CreateObject("Online");
    OnlineTester& tester = go.AddComponent<OnlineTester>();
    // The tester is already reachable as the service here, before any frame has run.
    EXPECT_TRUE(GameServices::Get<IOnlineTester>(world).online());
    std::vector<std::string> heard;
    tester.AddCallback([&](bool on) { heard.push_back(std::string("a") + (on ? "+" : "-")); });
    tester.AddCallback([&](bool on) { heard.push_back(std::string("b") + (on ? "+" : "-")); });
    log.Clear();
    net->online = false;
    // Three frames in the same state have to produce one report: callbacks and log react to a
    // change, not to each check.
    Frames(world, 3);
    net->online = true;
    Frames(world, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a-", "b-", "a+", "b+"}));
    int offline = 0, online = 0;
    for (const auto& e : log.entries()) {
        // A comparison adds 0 or 1, so each sum counts the matching log lines.
        offline += e.text == "OnlineTester: now offline";
        online += e.text == "OnlineTester: now online";
    }
    EXPECT_EQ(offline, 1);
    EXPECT_EQ(online, 1);
    OnlineTester::instance = nullptr;
}

TEST(RewardedAdSimulatorSettings, ReadsAnswersAndKeepsDefaultsForWhatIsWrong) {
    std::vector<std::string> problems;
    // One bad value does not spoil the rest: "nonsense" is dropped from the list while its
    // neighbours stay, and "online" keeps its default of true because a string is no boolean.
    // Those two and the unknown key "extra" make the three problems.
    auto s = engine::RewardedAdSimulatorSettings::Parse(
        R"({"answer": "skipped", "answers": ["finished", "nonsense", "none"], "online": "yes", "extra": 1})",
        problems);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->answer, engine::SimulatedVideo::skipped);
    EXPECT_EQ(s->answers, (std::vector<engine::SimulatedVideo>{engine::SimulatedVideo::finished,
                                                               engine::SimulatedVideo::none}));
    EXPECT_TRUE(s->online);
    EXPECT_EQ(problems.size(), 3u);
    // A list is valid JSON but not an object, so there are no settings to return, just as for text
    // that does not parse.
    EXPECT_FALSE(engine::RewardedAdSimulatorSettings::Parse("[1, 2]", problems));
    EXPECT_FALSE(engine::RewardedAdSimulatorSettings::Parse("{broken", problems));
}

} // namespace
