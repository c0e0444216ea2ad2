// The UI scenario commands against a small hosted world: taps reach only what a player could
// tap, and each check says what it found.
#include "UiTestWorld.h"

#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiScenarioCommands.h"
#include "tests/engine/testing/TestScenarioHost.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;

using TestHost = engine::testing_support::TestScenarioHost;

// Hosts one state, start, that shows one panel, Menu, with a single button whose clicks are
// counted. Scripts name the button by its object path, UI/Menu/Button.
class UiScenarioCommandsTest : public ::testing::Test {
protected:
    // The root stays inactive until ui.Start() at the end, so the canvas, event system and button
    // are all in place before the tree comes alive.
    UiScenarioCommandsTest() : ui({"Menu"}, {{UIStateID::start, {"Menu"}}}), host(ui.world) {
        ui.root->AddComponent<engine::Canvas>();
        ui.world.CreateObject("Events", &ui.root->transform()).AddComponent<engine::EventSystem>();
        auto& go = ui.world.CreateObject("Button", &ui["Menu"].transform());
        auto& rt = go.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta({200.0f, 100.0f});
        go.AddComponent<engine::Image>();
        button = &go.AddComponent<engine::Button>();
        clicks = button->onClick.Subscribe([this] { ++clicked; });
        ui.Start();
    }
    // A fresh runner per script: a runner counts failures for its whole life.
    int Run(const std::string& script) {
        engine::ScenarioRunner runner;
        engine::RegisterEngineScenarioCommands(runner, host);
        UISystem::AddUiScenarioCommands(runner, host);
        // The tests read the result as the number of failed commands: 0 when the whole script
        // passed, 1 when its one bad line was refused.
        return runner.RunText(script, "test");
    }

    // Must be declared before host, which is constructed from ui.world.
    UiWorld ui;
    TestHost host;
    engine::Button* button = nullptr;
    engine::Subscription clicks;
    int clicked = 0;
};

TEST_F(UiScenarioCommandsTest, TapReachesOnlyActiveInteractableButtons) {
    EXPECT_EQ(Run("tap UI/Menu/Button\nexpect-state start\n"), 0);
    EXPECT_EQ(clicked, 1);
    button->SetInteractable(false);
    EXPECT_EQ(Run("tap UI/Menu/Button\n"), 1);
    // Made interactable again so that the next refusal can come only from the inactive object.
    button->SetInteractable(true);
    button->gameObject().SetActive(false);
    EXPECT_EQ(Run("tap UI/Menu/Button\n"), 1);
    EXPECT_EQ(Run("tap UI/Nothing/Here\n"), 1);
    // Still 1 from the first tap: none of the three refused taps reached onClick.
    EXPECT_EQ(clicked, 1);
}

TEST_F(UiScenarioCommandsTest, ChecksReportWhatTheyFound) {
    EXPECT_EQ(Run("expect-state ingame\n"), 1);
    EXPECT_EQ(Run("expect-state nonsense\n"), 1);
    // This world is built without a popup layer, and the check for no popup still passes.
    EXPECT_EQ(Run("expect-popup none\n"), 0);
    EXPECT_EQ(Run("answer maybe\n"), 1);
    EXPECT_EQ(Run("answer yes\n"), 1) << "no popup to answer";
    // A link that fails doesn't fail the script: it leaves an info line in the log and the state
    // stays at start, so all three commands pass.
    EXPECT_EQ(Run("deeplink hoofline://COUNT\nexpect-log info \"Deeplink failed\"\nexpect-state start\n"), 0);
    EXPECT_EQ(Run("drag 0 0 10 10 -1\n"), 1);
}

} // namespace
