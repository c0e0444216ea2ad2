// From launch to play: the storage permission's answers, the test groups' sessions and the list
// of items the player has seen.
#include "game/services/analytics/EventTracker.h"
#include "game/start/KeyRecognizer.h"
#include "game/start/PermissionSetter.h"
#include "game/start/TestGroupLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/OperatingSystem.h"
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::PermissionAnswer;

// Follows the game from its start screen into a session: asking for the storage permission,
// counting and resuming sessions, and remembering known items. A restart is played by NewWorld,
// which replaces the world but keeps the key-value store and the simulated operating system, so
// whatever a component finds afterwards came from storage. Time moves only as far as a test runs
// frames or sets the wall clock forward. Quitting is watched through a subscription that is
// renewed with each world.
class StartTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::SimulatedOperatingSystem> os;
    bool quit = false;

    void SetUp() override { NewWorld(); }
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        world->services().Provide<engine::KeyValueStore>(kv);
        // The simulator is reused and pointed at the new world, so its settings and counters carry
        // over. A test that wants a clean one sets os to null first.
        if (!os)
            os = std::make_shared<engine::SimulatedOperatingSystem>(*world);
        else
            os->SetWorld(*world);
        world->services().Provide<engine::OperatingSystem>(os);
        quit = false;
        m_quit = world->onQuit.Subscribe([this] { quit = true; });
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(dt, dt);
    }
    PermissionSetter& Setter() {
        engine::GameObject& go = world->CreateObject("StartScreen");
        engine::GameObject& panel = world->CreateObject("Request", &go.transform());
        engine::GameObject& no = world->CreateObject("No", &panel.transform());
        // Inactive while the component is added and its two objects are assigned, so it does not
        // start with them unset; the frame after activation lets it run its first step.
        go.SetActive(false);
        auto& s = go.AddComponent<PermissionSetter>();
        s.objRequest = &panel;
        s.objButtonNo = &no;
        go.SetActive(true);
        Frames(1);
        return s;
    }
    const EventTracker& events() { return EventTracker::Of(*world); }

private:
    // Dropping this would end the quit notice, so it is held here. Declared after the world, it is
    // also destroyed before it.
    engine::Subscription m_quit;
};

TEST_F(StartTest, PermissionAnswersLeadToLoadingAnotherAskOrOut) {
    struct Case {
        std::vector<PermissionAnswer> answers;
        std::vector<bool> taps; // the panel's button after each answer: confirm (true) or decline
        bool loads;
        bool quits;
        bool settingsPage;
    };
    using A = PermissionAnswer;
    // The scripted answers are used up by confirming taps. In the fourth row two confirmations
    // meet two denials and the third tap declines, which quits; in the last row the second
    // confirmation opens the settings page and quits.
    const Case cases[] = {
        {{A::granted}, {true}, true, false, false},
        {{A::denied, A::granted}, {true, true}, true, false, false},
        {{A::denied}, {true, false}, false, true, false},
        {{A::denied, A::denied}, {true, true, false}, false, true, false},
        {{A::deniedNeverAskAgain}, {true, true}, false, true, true},
    };
    for (const Case& c : cases) {
        // Forces NewWorld to build a fresh simulator; otherwise the settings-page count of one
        // case would run into the next.
        os = nullptr;
        kv->DeleteAll();
        NewWorld();
        os->platformLevel = 30;
        os->scriptedAnswers = c.answers;
        PermissionSetter& s = Setter();
        EXPECT_EQ(s.numDenials, 0);
        EXPECT_TRUE(s.objRequest->activeSelf());
        EXPECT_FALSE(s.objButtonNo->activeSelf()) << "the first ask cannot be declined";
        for (bool tap : c.taps) {
            // Once the setter is loading or has quit the outcome is settled, and further taps
            // would press a button that no longer matters.
            if (quit || s.loading()) break;
            s.OnPopup(tap);
            Frames(2);
        }
        EXPECT_EQ(s.loading(), c.loads);
        EXPECT_EQ(quit, c.quits);
        // The key is written only on the way to loading; a case that ends in quitting leaves it
        // missing, which reads as 0.
        EXPECT_EQ(kv->GetInt("savegame1"), c.loads ? 1 : 0);
        if (!quit) world->Quit();
        EXPECT_EQ(os->appSettingsOpened, c.settingsPage ? 1 : 0);
    }
}

TEST_F(StartTest, NewerPlatformsAreNeverAskedAndLoadAtOnce) {
    // Set before Setter runs, because the decision to ask is taken when the screen starts.
    os->platformLevel = 33;
    PermissionSetter& s = Setter();
    EXPECT_TRUE(s.loading());
    EXPECT_FALSE(s.objRequest->activeSelf());
    EXPECT_EQ(os->permissionRequests, 0);
    EXPECT_EQ(world->time().vSyncCount(), 3) << "the start scene keeps to every third refresh while loading";
}

TEST_F(StartTest, SessionsCountMilestonesOnlyAtTheirNumbers) {
    auto run = [&](int stored) {
        // Stores the number of earlier sessions, so the run itself counts as the next one: 4
        // stored makes this the fifth.
        kv->SetInt("numSessions", stored);
        NewWorld();
        world->CreateObject("Groups").AddComponent<TestGroupLogic>();
        Frames(1);
        world->Quit();
        return stored + 1;
    };
    EXPECT_EQ(run(4), 5);
    EXPECT_EQ(events().Count("session_start_B"), 1);
    EXPECT_EQ(events().Count("session_end_B"), 1);
    EXPECT_EQ(events().events().size(), 3u) << "session_start, last_button, session_end and nothing else";
    EXPECT_EQ(kv->GetInt("numSessions"), 5);

    // 9 stored makes this the tenth session, and its events carry session10 in their names; the
    // fifth above had plain names.
    run(9);
    EXPECT_EQ(events().Count("session_start_session10_B"), 1);
    EXPECT_EQ(events().Count("session_end_session10_B"), 1);
    EXPECT_EQ(events().events().front().name, "session_start_session10_B");

    run(0);
    EXPECT_EQ(events().Count("session_start_session1_B"), 1);
    EXPECT_EQ(events().Count("last_button_session1_B"), 1);
}

TEST_F(StartTest, AShortPauseContinuesTheSessionALongOneStartsANewOne) {
    // A virtual clock lets the test jump ahead by minutes without waiting.
    world->wallClock().SetVirtual(*engine::DateTime::FromParts(2026, 6, 1, 9, 0, 0));
    auto& groups = world->CreateObject("Groups").AddComponent<TestGroupLogic>();
    Frames(50, 0.2f); // ten seconds
    world->SetPaused(true);
    // 50 frames of 0.2 seconds are 10 seconds, written at the moment of the pause.
    EXPECT_EQ(kv->GetInt("last_session_length_before_pause"), 10);
    EXPECT_FALSE(groups.sessionActive);
    world->wallClock().AdvanceSeconds(600);
    Frames(1);
    world->SetPaused(false);
    EXPECT_TRUE(groups.sessionActive);
    EXPECT_NEAR(groups.SessionLength(), 10, 1) << "ten minutes away: the session goes on where it stopped";
    EXPECT_FALSE(kv->HasKey("last_session_end"));
    EXPECT_EQ(events().Count("session_end_B"), 0);

    world->SetPaused(true);
    // 2400 seconds is forty minutes. Ten minutes resumed the session and forty ended it, so the
    // limit lies somewhere between.
    world->wallClock().AdvanceSeconds(2400);
    Frames(1);
    world->SetPaused(false);
    EXPECT_EQ(events().Count("session_end_B"), 1) << "forty minutes away: the old session ended";
    EXPECT_EQ(events().events().back().name, "session_start_B");
    EXPECT_EQ(events().events().back().Parameter("Session_Nr"), "2");
}

TEST_F(StartTest, KnownItemsAreKeptOnceAndSplitAtBarsWhenRead) {
    kv->SetString("IDsDecoRecognizer", "saddle_red||mane|braid");
    // Splitting at the bars gives four pieces, one of them empty; the empty one is dropped and
    // three items remain.
    auto& known = world->CreateObject("Known").AddComponent<KeyRecognizer>();
    EXPECT_EQ(known.knownItems, (std::vector<std::string>{"saddle_red", "mane", "braid"}));
    known.AddToKnown("mane");
    known.AddToKnown("");
    known.AddToKnown("star|blaze");
    // Three items were loaded, the repeat and the empty name add nothing, and "star|blaze" is held
    // as a single entry: 3 + 1 = 4.
    EXPECT_EQ(known.knownItems.size(), 4u);
    // Pausing writes the list. The bar inside the last entry then looks like any other separator,
    // so the next load reads two items from it.
    world->SetPaused(true);
    EXPECT_EQ(kv->GetString("IDsDecoRecognizer"), "saddle_red|mane|braid|star|blaze");
    NewWorld();
    auto& again = world->CreateObject("Known").AddComponent<KeyRecognizer>();
    EXPECT_TRUE(again.IsKnown("star") && again.IsKnown("blaze") && !again.IsKnown("star|blaze"));
}

} // namespace
