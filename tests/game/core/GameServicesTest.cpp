// The game's service seam: each world has its own services, a missing provider is a default
// that does nothing and says so once, and a provider replaces it while it is there.
#include "game/RecordingServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerFolder.h"
#include "game/GameSetup.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/core/services/IRewardDisplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Counts the log entries that hold the text; an entry that holds it twice counts once.
int CountLines(const engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const engine::LogEntry& e : log.entries())
        n += e.text.find(text) != std::string::npos;
    return n;
}

TEST(GameServices, ADefaultDoesNothingAndSaysOnceThatItsProviderIsMissing) {
    engine::LogCapture log;
    engine::World world;
    engine::GameObject& at = world.CreateObject("Bar");
    ISoundPlayer& sounds = GameServices::Get<ISoundPlayer>(world);
    // Two different calls on the same default, so the single line expected below shows that the
    // notice is given once per service and not once per method.
    sounds.Play("buttonClick");
    sounds.PlayClipAt("barHit", at);
    EXPECT_EQ(CountLines(log, "SoundPlayer: no sound player"), 1);
    // A missing provider is a normal state, so the notice must stay below the level of a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(GameServices::Get<IAdManager>(world).IsRewardedVideoAdAvailable());
    EXPECT_TRUE(GameServices::IsDefault<ISoundPlayer>(world));

    // A reward is credited at once rather than lost while nothing can show its flight.
    int credited = 0;
    RewardFlight flight;
    flight.value = 5;
    // Adds the value only on the last arrival, as a flight may arrive in parts. The sum of 5 thus
    // shows that the default reported the end, and did so once.
    flight.onArrived = [&](const RewardFlight& r, bool last) { credited += last ? r.value : 0; };
    GameServices::Get<IRewardDisplay>(world).Fly(flight);
    EXPECT_EQ(credited, 5);
}

TEST(GameServices, TheDefaultVideoAnswersNoneOnALaterFrameAndTheTwoCallbackFormMapsEveryAnswer) {
    engine::World world;
    IAdManager& ads = GameServices::Get<IAdManager>(world);
    std::vector<RewardedVideoAnswer> answers;
    // The default keeps the callback and answers on the next frame. A caller can therefore finish
    // its own set-up after the call without being answered in the middle of it.
    ads.ShowRewardedVideo([&](RewardedVideoAnswer a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty()) << "never during the call";
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(answers, std::vector<RewardedVideoAnswer>{RewardedVideoAnswer::none});

    // finished -> success; failed and none -> failure; skipped -> neither (the feature waits).
    const struct {
        RewardedVideoAnswer answer;
        const char* word;
        int success, failure;
    } cases[] = {{RewardedVideoAnswer::finished, "finished", 1, 0},
                 {RewardedVideoAnswer::skipped, "skipped", 0, 0},
                 {RewardedVideoAnswer::failed, "failed", 0, 1},
                 {RewardedVideoAnswer::none, "none", 0, 1}};
    for (const auto& c : cases) {
        // A new fake for each answer, so a callback left over from the last case cannot count
        // here.
        RecordingAdManager fake;
        int success = 0, failure = 0;
        fake.ShowRewardedVideoAd([&] { ++success; }, [&] { ++failure; });
        // The video counts as showing from the request until an answer is given.
        EXPECT_TRUE(fake.IsVideoAdShowing());
        fake.Answer(c.answer);
        EXPECT_EQ(success, c.success) << c.word;
        EXPECT_EQ(failure, c.failure) << c.word;
        // Name and parser must agree in both directions, so each word is turned back into the
        // answer it came from.
        EXPECT_EQ(RewardedVideoAnswerName(c.answer), c.word);
        RewardedVideoAnswer parsed = RewardedVideoAnswer::none;
        EXPECT_TRUE(ParseRewardedVideoAnswer(c.word, parsed));
        EXPECT_EQ(parsed, c.answer);
    }
    // Starts on a value other than none, so that a parser which reset it on failure would be
    // noticed. "finish" shows that the beginning of a word is not enough.
    RewardedVideoAnswer parsed = RewardedVideoAnswer::finished;
    EXPECT_FALSE(ParseRewardedVideoAnswer("finish", parsed));
    EXPECT_EQ(parsed, RewardedVideoAnswer::finished);
}

TEST(GameServices, AProviderReplacesTheDefaultOfItsWorldOnly) {
    engine::World first;
    engine::World second;
    // The handle gives access to the fake's record while the first world uses it as its sound
    // player.
    auto recorder = InstallFake<ISoundPlayer, RecordingSoundPlayer>(first);
    GameServices::Get<ISoundPlayer>(first).Play("countDown");
    GameServices::Get<ISoundPlayer>(second).Play("countDown");
    // One entry only: the call made through the second world went to that world's own default.
    EXPECT_EQ(recorder->played, std::vector<std::string>{"countDown"});
    EXPECT_FALSE(GameServices::IsDefault<ISoundPlayer>(first));
    EXPECT_TRUE(GameServices::IsDefault<ISoundPlayer>(second));

    // A component's link withdraws only itself; the default answers again afterwards.
    RecordingSoundPlayer link;
    // The link is a plain pointer to a local object that is destroyed before the worlds, so it
    // must be withdrawn before the test ends.
    ProvideLink<ISoundPlayer>(second, &link);
    // The link was never given to the first world. Withdrawing it there must not touch the second
    // world, where it still answers.
    WithdrawLink<ISoundPlayer>(first, &link);
    EXPECT_EQ(&GameServices::Get<ISoundPlayer>(second), &link);
    WithdrawLink<ISoundPlayer>(second, &link);
    EXPECT_TRUE(GameServices::IsDefault<ISoundPlayer>(second));
}

TEST(GameServices, StartUpGivesThePlayerStorageOfThePlayerFolder) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hoofline-services-" + std::to_string(::getpid()));
    // A run that stopped early leaves its folder behind, and process ids come round again, so the
    // test begins by clearing it.
    std::filesystem::remove_all(dir);
    const std::optional<engine::PlayerFolder> folder = engine::PlayerFolder::Open(dir);
    ASSERT_TRUE(folder);
    engine::World world;
    // Must come before InstallServices, which builds the player storage on the folder it finds in
    // the world.
    world.services().Provide<engine::PlayerFolder>(std::make_shared<engine::PlayerFolder>(*folder));
    game::InstallServices(world);
    EXPECT_EQ(GameServices::Get<IPlayerStorage>(world).CoursesFolder(),
              (folder->root() / "courses").string());

    // Without a player folder nothing pretends to keep the player's courses.
    engine::World bare;
    // An empty path is the default's way of saying that there is no place to store courses.
    EXPECT_TRUE(GameServices::Get<IPlayerStorage>(bare).CoursesFolder().empty());
    std::filesystem::remove_all(dir);
}

} // namespace
