/*
 * Checks how UIManager moves between states, each of which lists the panels it shows. SetState
 * takes a state, a style and parameters: standard waits until the leaving panels have gone,
 * instant and crossfade change state at once, and additive shows more panels while the current
 * state stays. The panels record the calls they get, and Leave or ArriveAll takes the place of a
 * finished animation. Further cases cover the store, the order of the back button, the reduced
 * frame rate, deep links, a second manager and paging between neighbouring panels. UIManager is
 * reached through static calls, so each test works on the one running instance.
 */
#include "UiTestWorld.h"

#include "engine/core/Log.h"
#include "game/ui/Switchable.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;
using engine::LogCapture;
using engine::LogLevel;

// start: background + start menu; ingame: background + hud; worldMap: the map over anything.
UiWorld MakeBasic() {
    // The first flag marks start and ingame as game states. The second is set for ingame alone,
    // the state that lowers the frame rate after a while. Quests has no entry, and the tests for
    // missing data depend on that.
    return UiWorld({"CommonBG", "StartMenu", "Hud", "WorldMap", "Deco", "Riding"},
                   {{UIStateID::start, {"CommonBG", "StartMenu"}, true},
                    {UIStateID::ingame, {"CommonBG", "Hud"}, true, true},
                    {UIStateID::worldMap, {"WorldMap"}},
                    {UIStateID::horseDeco, {"Deco"}},
                    {UIStateID::riding, {"Riding"}}});
}

class UIManagerTest : public ::testing::Test {
protected:
    // Subscribes before a test builds its world, so the first change to start is recorded too.
    void SetUp() override {
        sub = UIManager::OnStateChange().Subscribe([this](UIStateID s) { changes.push_back(s); });
    }
    // Declared before sub, so the subscription that writes into this list is destroyed first.
    std::vector<UIStateID> changes;
    engine::Subscription sub;
};

TEST_F(UIManagerTest, StartsOnTheStartMenuAndStandardSwitchWaitsForTheLastLeavingPanel) {
    UiWorld ui = MakeBasic();
    ui.Start();
    EXPECT_EQ(UIManager::currentState(), UIStateID::start);
    EXPECT_EQ(UIManager::currentGamestate(), UIStateID::start);
    EXPECT_TRUE(ui["StartMenu"].uiShow);
    EXPECT_EQ(changes, std::vector<UIStateID>{UIStateID::start});
    // Lets the shown panels finish arriving and then empties their records, so later counts cover
    // only the switch under test.
    ui.ArriveAll();
    ui.ClearCalls();

    // Only panels missing from the new state are hidden. CommonBG belongs to both states, so
    // StartMenu is the one panel to wait for.
    UIManager::SetState(UIStateID::ingame, UIStateStyle::standard, {"ingame", "x"});
    // The shared background stays; the start menu fades; the hud waits.
    EXPECT_TRUE(ui["CommonBG"].calls.empty());
    ASSERT_EQ(ui["StartMenu"].calls.size(), 1u);
    EXPECT_FALSE(ui["StartMenu"].calls[0].show);
    EXPECT_TRUE(ui["Hud"].calls.empty());
    EXPECT_TRUE(UIManager::IsTransitionActive());

    // Pending: additive requests and the back button are ignored, for as long as it takes.
    UIManager::SetState(UIStateID::worldMap, UIStateStyle::additive);
    EXPECT_TRUE(ui["WorldMap"].calls.empty());
    // StartMenu would take the press if it were asked, so the empty log below shows that the
    // manager stops the press before it reaches a panel.
    ui["StartMenu"].takesBack = true;
    std::vector<std::string> backLog;
    ui["StartMenu"].backLog = &backLog;
    // Two and a half seconds pass without a leaving notice, and the switch neither completes nor
    // gives up by itself.
    for (int i = 0; i < 5; ++i) {
        ui.world.RunFrame(0.5f);
        UIManager::OnBack();
    }
    EXPECT_TRUE(backLog.empty());
    EXPECT_EQ(UIManager::currentState(), UIStateID::start);

    // The last leaving panel has gone, so the switch is applied within this call: the state
    // changes, the hud is shown and the event is sent.
    ui["StartMenu"].Leave();
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    EXPECT_EQ(UIManager::prevState(), UIStateID::start);
    ASSERT_EQ(ui["Hud"].calls.size(), 1u);
    EXPECT_TRUE(ui["Hud"].calls[0].parameters.empty()) << "the deferred path passes no parameters";
    // The shared background was not hidden, but it is shown again along with the new state's other
    // panels.
    EXPECT_EQ(ui["CommonBG"].ShowCount(true), 1);
    EXPECT_EQ(changes.back(), UIStateID::ingame);
}

TEST_F(UIManagerTest, SameStateStandardShowsAgainWithoutHidingOrEvent) {
    UiWorld ui = MakeBasic();
    ui.Start();
    ui.ArriveAll();
    ui.ClearCalls();
    changes.clear();
    // No panel has to leave, so there is nothing to wait for even in the standard style. The
    // panels are shown at once and get the parameters, unlike on the deferred path.
    UIManager::SetState(UIStateID::start, UIStateStyle::standard, {"start"});
    EXPECT_EQ(ui["CommonBG"].ShowCount(false) + ui["StartMenu"].ShowCount(false), 0);
    EXPECT_EQ(ui["CommonBG"].ShowCount(true), 1);
    EXPECT_EQ(ui["StartMenu"].ShowCount(true), 1);
    EXPECT_EQ(ui["StartMenu"].calls[0].parameters, std::vector<std::string>{"start"});
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(UIManager::IsTransitionActive());
}

TEST_F(UIManagerTest, InstantCrossfadeAndAdditiveApplyAtOnce) {
    UiWorld ui = MakeBasic();
    ui.Start();
    ui.ArriveAll();
    ui.ClearCalls();

    // The instant flag goes to both the leaving and the arriving panels, and the parameters go
    // with it.
    UIManager::SetState(UIStateID::ingame, UIStateStyle::instant, {"ingame", "p"});
    EXPECT_TRUE(ui["StartMenu"].calls.at(0).instant);
    EXPECT_FALSE(ui["StartMenu"].calls.at(0).show);
    EXPECT_TRUE(ui["Hud"].calls.at(0).instant);
    EXPECT_EQ(ui["Hud"].calls.at(0).parameters, (std::vector<std::string>{"ingame", "p"}));
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    ui.ArriveAll();

    UIManager::SetState(UIStateID::worldMap, UIStateStyle::additive);
    EXPECT_TRUE(ui["WorldMap"].uiShow);
    EXPECT_TRUE(ui["Hud"].uiShow) << "nothing is hidden";
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    // An additive request leaves no trace in the state: current and next both stay on ingame.
    EXPECT_EQ(UIManager::nextState(), UIStateID::ingame);

    // Both halves run in the same call: the hud starts to leave without the instant flag, and the
    // start menu is shown without waiting for it.
    UIManager::SetState(UIStateID::start, UIStateStyle::crossfade);
    EXPECT_FALSE(ui["Hud"].uiShow);
    EXPECT_FALSE(ui["Hud"].calls.back().instant);
    EXPECT_TRUE(ui["StartMenu"].uiShow);
    EXPECT_EQ(UIManager::currentState(), UIStateID::start);
    EXPECT_EQ(UIManager::currentGamestate(), UIStateID::start);
}

TEST_F(UIManagerTest, StoreOpensTheStoreAndNeverBecomesCurrent) {
    UiWorld ui = MakeBasic();
    std::vector<std::pair<std::string, std::string>> opened;
    ui.storeScreen().show = [&](const std::string& c, const std::string& i) { opened.emplace_back(c, i); };
    ui.Start();
    // The first parameter repeats the state's name, so category and item are the second and third.
    // Missing ones are passed as empty strings, which gives {"", ""} for the next two calls.
    UIManager::SetState(UIStateID::store, UIStateStyle::standard, {"store", "horses", "arabian"});
    UIManager::SetState(UIStateID::store, UIStateStyle::instant, {"store"});
    UIManager::SetState(UIStateID::store);
    EXPECT_EQ(UIManager::currentState(), UIStateID::start);
    // Each request went to the store screen alone, so no transition is left pending.
    EXPECT_EQ(UIManager::nextState(), UIStateID::start);
    EXPECT_EQ(opened,
              (std::vector<std::pair<std::string, std::string>>{{"horses", "arabian"}, {"", ""}, {"", ""}}));
}

TEST_F(UIManagerTest, StateWithoutDataStaysPendingUntilTheNextRequest) {
    UiWorld ui = MakeBasic();
    ui.Start();
    ui.ArriveAll();
    LogCapture log;
    UIManager::SetState(UIStateID::quests, UIStateStyle::instant);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UISystem: SetState - quests data not found!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UIManager.ApplyNextState: next state is null"));
    // The old panels are hidden before the missing data is noticed, so for now the screen has no
    // panel of either state.
    EXPECT_FALSE(ui["StartMenu"].uiShow) << "every panel of the old state was hidden";
    EXPECT_TRUE(UIManager::IsTransitionActive());
    // A pending transition blocks additive requests but not this one, which replaces the failed
    // target and clears the pending mark.
    UIManager::SetState(UIStateID::ingame, UIStateStyle::instant);
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    EXPECT_FALSE(UIManager::IsTransitionActive());
}

TEST_F(UIManagerTest, DuplicateStateDataKeepsTheFirst) {
    LogCapture log;
    // Both entries name start. The second is reported and dropped, so panel B belongs to no state.
    UiWorld ui({"A", "B"}, {{UIStateID::start, {"A"}}, {UIStateID::start, {"B"}}});
    ui.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "duplicate state data for start"));
    EXPECT_TRUE(ui["A"].uiShow);
    EXPECT_FALSE(ui["B"].uiShow);
}

TEST_F(UIManagerTest, BackAsksPanelsByPriorityThenQuitsOnTheStartMenu) {
    // The panels are created in the reverse of the expected order, so creation order cannot pass
    // for priority. Only Zero belongs to the shown state, yet all three are asked.
    UiWorld ui({"Last", "Three", "Zero"}, {{UIStateID::start, {"Zero"}}});
    ui["Zero"].onBackPrio = 0;
    ui["Three"].onBackPrio = 3;
    ui["Last"].onBackPrio = -1;
    std::vector<std::string> order;
    for (auto* g : {&ui["Zero"], &ui["Three"], &ui["Last"]})
        g->backLog = &order;
    int quits = 0;
    ui.os().quit = [&] { ++quits; };
    ui.Start();
    UIManager::OnBack();
    EXPECT_EQ(order, (std::vector<std::string>{"Zero", "Three", "Last"}));
    // No panel took the press and start is the current state, so the press ends in quit.
    EXPECT_EQ(quits, 1);

    // The first panel that takes it ends the search; parts before the panels go first.
    order.clear();
    ui["Three"].takesBack = true;
    UIManager::OnBack();
    EXPECT_EQ(order, (std::vector<std::string>{"Zero", "Three"}));
    bool promoOpen = true;
    // Takes one press: exchange returns true the first time and leaves false behind. The promo is
    // asked before the panels, so none of them sees this press.
    ui.crossPromo().back = [&] { return std::exchange(promoOpen, false); };
    order.clear();
    UIManager::OnBack();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(quits, 1);
}

TEST_F(UIManagerTest, QuietScreensDropTheFrameRateAndAnySwitchRestoresIt) {
    UiWorld ui = MakeBasic();
    // Set before the start, so 60 is the rate that has to come back later.
    ui.world.time().SetTargetFrameRate(60);
    ui.Start();
    ui.ArriveAll();
    UIManager::SetState(UIStateID::ingame, UIStateStyle::instant);
    ui.world.RunFrame(1.0f);
    EXPECT_EQ(ui.world.time().targetFrameRate(), 60);
    // The idle time adds up over frames: 1.0 second kept the full rate, and 2.1 seconds is past
    // the limit.
    ui.world.RunFrame(1.1f);
    EXPECT_EQ(ui.world.time().targetFrameRate(), UIManager::kReducedFrameRate);
    UIManager::SetState(UIStateID::start, UIStateStyle::instant);
    // The rate is back within the SetState call, without waiting for a frame.
    EXPECT_EQ(ui.world.time().targetFrameRate(), 60);
    // Longer than the wait that reduced the rate on ingame, so start would have dropped by now if
    // it were marked to do so.
    ui.world.RunFrame(2.5f);
    EXPECT_EQ(ui.world.time().targetFrameRate(), 60) << "start does not reduce";
}

// One link with the situation it arrives in and everything it may change. Fields for things that
// must not happen hold an empty string, so a refused link is also checked for side effects.
struct LinkCase {
    const char* url;
    // A decoration link is accepted only with the stable scene loaded. Rows refused with true here
    // show that the scene was not the reason.
    bool stableScene;
    bool accepted;
    UIStateID state;   // current (or, for additive, the one shown) afterwards
    const char* mode;  // decoration mode handed over, "" for none
    const char* store; // "category/item" opened, "" for none
};

TEST_F(UIManagerTest, DeepLinks) {
    // After the scheme comes a state's name or its number: worldMap and 6 give the same result.
    // Names are case sensitive, so Ingame is refused. Further segments are parameters:
    // store/horses/arabian opens that category and item and leaves ingame current. An unknown
    // decoration mode such as saddle still opens the screen but hands over no mode. Riding is
    // refused although it has state data, and quests has none.
    const LinkCase cases[] = {
        {"hoofline://horseDeco/deco", true, true, UIStateID::horseDeco, "deco", ""},
        {"hoofline://horseDeco", true, true, UIStateID::horseDeco, "", ""},
        {"hoofline://horseDeco/saddle", true, true, UIStateID::horseDeco, "", ""},
        {"hoofline://horseDeco/deco", false, false, UIStateID::start, "", ""},
        {"hoofline://worldMap", false, true, UIStateID::worldMap, "", ""},
        {"hoofline://6", false, true, UIStateID::worldMap, "", ""},
        {"hoofline://store/horses/arabian", false, true, UIStateID::ingame, "", "horses/arabian"},
        {"hoofline://store", false, true, UIStateID::ingame, "", "/"},
        {"hoofline://ingame", false, true, UIStateID::ingame, "", ""},
        {"", false, false, UIStateID::start, "", ""},
        {"https://ingame", false, false, UIStateID::start, "", ""},
        {"hoofline://", false, false, UIStateID::start, "", ""},
        {"hoofline://Ingame", false, false, UIStateID::start, "", ""},
        {"hoofline://nothing", false, false, UIStateID::start, "", ""},
        {"hoofline://COUNT", true, false, UIStateID::start, "", ""},
        {"hoofline://19", true, false, UIStateID::start, "", ""},
        {"hoofline://undef", true, false, UIStateID::start, "", ""},
        {"hoofline://0", true, false, UIStateID::start, "", ""},
        {"hoofline://empty", true, false, UIStateID::start, "", ""},
        {"hoofline://99999999999", true, false, UIStateID::start, "", ""},
        {"hoofline://-3", true, false, UIStateID::start, "", ""},
        {"hoofline://riding", true, false, UIStateID::start, "", ""},
        {"hoofline://quests", true, false, UIStateID::start, "", ""},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.url);
        // Each row gets a world of its own, so every link arrives on the start state.
        UiWorld ui = MakeBasic();
        std::string mode, store;
        ui.stableScene().loaded = [&] { return c.stableScene; };
        ui.decoScreens().select = [&](const std::string& m) { mode = m; };
        ui.storeScreen().show = [&](const std::string& cat, const std::string& item) {
            store = cat + "/" + item;
        };
        ui.Start();
        ui.ArriveAll();
        // Begins after the start, so it holds only what the link itself logs.
        LogCapture log;
        EXPECT_EQ(UIManager::OnDeepLinkActivated(c.url), c.accepted);
        // The failure message must appear for each refused link and for no accepted one.
        EXPECT_EQ(log.Contains(LogLevel::Info, "Deeplink failed"), !c.accepted);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(store, c.store);
        // A map link is additive, so the panel is checked and the current state must still be
        // start.
        if (c.state == UIStateID::worldMap) {
            EXPECT_TRUE(ui["WorldMap"].uiShow);
            EXPECT_EQ(UIManager::currentState(), UIStateID::start) << "added over the start menu";
        } else {
            EXPECT_EQ(UIManager::currentState(), c.state);
        }
        EXPECT_FALSE(UIManager::IsTransitionActive());
        if (c.accepted && c.state == UIStateID::horseDeco) {
            EXPECT_TRUE(ui["Deco"].calls.back().instant);
            // The link's own state name is passed as the first parameter, the same layout that
            // SetState callers use.
            EXPECT_EQ(ui["Deco"].calls.back().parameters.at(0), "horseDeco");
        }
    }
}

TEST_F(UIManagerTest, GroupBackCompare) {
    // The comparison reads only onBackPrio, so groups without a world are enough.
    UIGroup a, b;
    // Each row holds the priority of a, that of b and the expected result, where -1 means a is
    // asked first. Lower numbers go first, but a priority of -1 sorts behind the others: -1
    // against 0 gives 1. Equal priorities give 0, also when both are -1.
    const int cases[][3] = {{0, 3, -1}, {3, 0, 1}, {-1, 0, 1}, {0, -1, -1}, {-1, -1, 0}, {2, 2, 0}};
    for (const auto& c : cases) {
        a.onBackPrio = c[0];
        b.onBackPrio = c[1];
        EXPECT_EQ(UIGroup::OnBackCompare(a, b), c[2]) << c[0] << " vs " << c[1];
    }
}

} // namespace

namespace {

using namespace uitest;

TEST(UIManagerLifetime, ASecondManagerRemovesItselfAndTheFirstStays) {
    UiWorld ui({"A"}, {{UIStateID::start, {"A"}}});
    ui.Start();
    engine::LogCapture log;
    auto& other = ui.world.CreateObject("OtherUI");
    // The second manager sees the running one while it is being added and destroys its own object
    // before AddComponent returns, so no frame is needed.
    other.AddComponent<UIManager>();
    EXPECT_TRUE(other.isDestroyed());
    EXPECT_EQ(UIManager::instance(), ui.manager);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "a UI manager is already running"));
    EXPECT_EQ(UIManager::currentState(), UIStateID::start);
}

TEST(UIManagerLifetime, SwitchablesPageToTheirNeighboursAndCloseToTheGameState) {
    engine::World world;
    auto& root = world.CreateObject("UI");
    // Kept inactive so that the manager does not start before its states are handed over.
    root.SetActive(false);
    auto& hud = world.CreateObject("Hud", &root.transform()).AddComponent<UIGroup>();
    auto& list = world.CreateObject("List", &root.transform()).AddComponent<Switchable>();
    auto& quests = world.CreateObject("Quests", &root.transform()).AddComponent<Switchable>();
    list.uiState = UIStateID::horseList;
    quests.uiState = UIStateID::quests;
    list.next = &quests;
    quests.previous = &list;
    auto& manager = root.AddComponent<UIManager>();
    // Builds the data for a state with a single panel. Only gamestate differs in kind: it decides
    // whether closing a panel can lead back to the state.
    const auto state = [](UIStateID id, UIGroup& g, bool gamestate) {
        UIStateData d;
        d.id = id;
        d.visibleGroups.emplace_back(&g);
        d.isGamestate = gamestate;
        return d;
    };
    // The hud serves both game states, while the list and the quests are not game states and so
    // cannot become the target of a close.
    std::vector<UIStateData> states{state(UIStateID::start, hud, true), state(UIStateID::ingame, hud, true),
                                    state(UIStateID::horseList, list, false),
                                    state(UIStateID::quests, quests, false)};
    // Has to come before the root is activated, so that the manager starts with these states.
    manager.UseStates(std::move(states));
    root.SetActive(true);
    UIManager::SetState(UIStateID::ingame, UIStateStyle::instant);
    UIManager::SetState(UIStateID::horseList, UIStateStyle::instant);
    // Reports that the list has arrived before the test pages away from it.
    list.OnAnimEvent(UIAnimEventType::visible);

    // Asks for the neighbour's uiState. The switch is deferred, so the leaving panel has to report
    // leftHide before quests becomes current.
    list.OnNext();
    list.OnAnimEvent(UIAnimEventType::leftHide);
    EXPECT_EQ(UIManager::currentState(), UIStateID::quests);
    quests.OnPrevious();
    quests.OnAnimEvent(UIAnimEventType::leftHide);
    EXPECT_EQ(UIManager::currentState(), UIStateID::horseList);
    // The instant switch to ingame above was the last one to a game state; horseList and quests
    // did not replace it, so closing leads there and not to start.
    list.OnClose();
    list.OnAnimEvent(UIAnimEventType::leftHide);
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame) << "back to the last game state";
}

} // namespace
