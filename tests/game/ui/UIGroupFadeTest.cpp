// Panels fading through the shipped controllers: the notices of the animation states drive the
// deferred switch, and a controller that sends none is caught by the missed-message check.
#include "UiTestWorld.h"

#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/Log.h"
#include "game/ui/UIAnimEvents.h"
#include "game/ui/UIGroupAnimator.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;

class UIGroupFadeTest : public ::testing::Test {
protected:
    // Registers the animation events before a test builds its panels, since the standard switch
    // depends on the notices they deliver.
    void SetUp() override { UIAnimEvents::RegisterAll(); }
    // Has to run before ui.Start(), so that the panels already have their animators when the first
    // state is shown.
    static void Animate(UiWorld& ui, const std::vector<std::string>& names) {
        for (const auto& n : names)
            ui[n].gameObject().AddComponent<UIGroupAnimator>();
    }
    // Ten frames at the default step make half a second, enough for a shipped fade to finish.
    static void Frames(UiWorld& ui, int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            ui.world.RunFrame(dt);
    }
};

TEST_F(UIGroupFadeTest, StandardSwitchCompletesWhenTheFadeOutEnds) {
    UiWorld ui({"Start", "Hud"}, {{UIStateID::start, {"Start"}}, {UIStateID::ingame, {"Hud"}}});
    Animate(ui, {"Start", "Hud"});
    ui.Start();
    Frames(ui, 10);
    EXPECT_TRUE(ui["Start"].uiActive);
    EXPECT_FLOAT_EQ(ui["Start"].Animator()->alpha(), 1.0f);

    UIManager::SetState(UIStateID::ingame);
    // A tenth of a second is too short for the fade-out, so the switch is still pending and the
    // hud has not been called.
    Frames(ui, 2);
    EXPECT_EQ(UIManager::currentState(), UIStateID::start) << "still fading out";
    EXPECT_TRUE(ui["Hud"].calls.empty());
    // This makes 0.4 seconds in all. The fade-out has ended, and its notice has completed the
    // switch.
    Frames(ui, 6);
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    EXPECT_FALSE(ui["Start"].uiActive);
    // The hud starts to fade in only after the switch, so it needs frames of its own.
    Frames(ui, 8);
    EXPECT_TRUE(ui["Hud"].uiActive);
    EXPECT_FLOAT_EQ(ui["Start"].Animator()->alpha(), 0.0f);
}

TEST_F(UIGroupFadeTest, InstantHideLeavesWithinOneFrame) {
    UiWorld ui({"Start", "Hud"}, {{UIStateID::start, {"Start"}}, {UIStateID::ingame, {"Hud"}}});
    Animate(ui, {"Start", "Hud"});
    ui.Start();
    Frames(ui, 10);
    UIManager::SetState(UIStateID::ingame, UIStateStyle::instant);
    // The state changes within the call, before any frame has run.
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    // One millisecond is far too short for a normal fade, so an alpha of 0 can only come from the
    // instant hide.
    Frames(ui, 1, 0.001f);
    EXPECT_FALSE(ui["Start"].uiActive);
    EXPECT_FLOAT_EQ(ui["Start"].Animator()->alpha(), 0.0f);
}

TEST_F(UIGroupFadeTest, ControllerWithoutNoticesIsCaughtByTheMissedMessageCheck) {
    // Two states that follow show and send no notices. The hide_instant parameter is declared, but
    // no transition reads it.
    auto silent = engine::AnimatorControllerLoader::LoadFromString(R"({
      "parameters": [{"name": "show", "type": "bool"}, {"name": "hide_instant", "type": "bool"}],
      "layers": [{"states": [
        {"name": "hidden", "transitions": [{"to": "visible", "conditions": [{"parameter": "show", "mode": "if"}]}]},
        {"name": "visible", "transitions": [{"to": "hidden", "conditions": [{"parameter": "show", "mode": "ifNot"}]}]}]}]})",
                                                                   "silent");
    ASSERT_TRUE(silent.ok());
    UiWorld ui({"Start", "Hud"}, {{UIStateID::start, {"Start"}}, {UIStateID::ingame, {"Hud"}}});
    for (const char* n : {"Start", "Hud"})
        ui[n].gameObject().AddComponent<UIGroupAnimator>().UseController(silent.controller);
    engine::LogCapture log;
    ui.Start();
    Frames(ui, 3);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "UIGroup.Update: fade in done, but missed message in Start"));
    EXPECT_TRUE(ui["Start"].uiActive);
    UIManager::SetState(UIStateID::ingame);
    Frames(ui, 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "UIGroup.Update: fade out done, but missed message in Start"));
    // The check does more than warn: it completes the deferred switch, which would otherwise wait
    // for a notice that does not come.
    EXPECT_EQ(UIManager::currentState(), UIStateID::ingame);
    // The three are Start fading in, Start fading out and Hud fading in. An exact count shows that
    // later frames do not repeat a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3) << "each missed message is reported once";
}

} // namespace
