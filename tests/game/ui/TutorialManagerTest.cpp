/*
 * Checks how the tutorial overlay walks a chain of steps, remembers finished ones and keeps its
 * hint at the step's place on screen. SetTutorial follows nextStep past steps whose flag is stored
 * and shows the first open one, or returns false if there is none. A press on the acknowledge
 * button or on a watched button completes a step and stores its flag in the key-value store. A
 * step must be positioned by a frame before a watched click counts or the hint is drawn, so the
 * tests run frames between setting a step and using it.
 */
#include "game/ui/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestUtil.h"
#include "game/core/services/IGameSettings.h"
#include "game/ui/TutorialStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using UISystem::TutorialManager;
using UISystem::TutorialStep;

// The test flips on directly and raises no event, so the manager has to read the setting afresh
// through tutorialsEnabled().
struct TutorialSwitch : IGameSettings {
    bool on = true;
    engine::Event<bool> changed;
    bool soundsEnabled() const override { return true; }
    engine::Event<bool>& SoundsEnabledEvent() override { return changed; }
    bool tutorialsEnabled() const override { return on; }
};

// An overlay with an acknowledge button, and steps made on demand; the store outlives the world
// so a second world is the app started again.
class TutorialTest : public ::testing::Test {
protected:
    // Shared with the world's services; this second owner keeps the stored flags alive when
    // Start() replaces the world.
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    std::shared_ptr<TutorialSwitch> settings = std::make_shared<TutorialSwitch>();
    std::unique_ptr<engine::World> world;
    TutorialManager* manager = nullptr;
    engine::Button* ack = nullptr;

    TutorialTest() { Start(); }

    // Replaces the world and points manager and ack at the new objects. Steps made before this
    // call die with the old world, so references to them must not be used afterwards; only the
    // stored flags carry over.
    void Start() {
        world = std::make_unique<engine::World>();
        world->services().Provide<engine::KeyValueStore>(kv);
        world->services().Provide<IGameSettings>(settings);
        // Fields are set before the objects come alive, as a loaded scene does.
        auto& go = world->CreateObject("Tutorial");
        go.SetActive(false);
        auto& ackGo = world->CreateObject("Ack", &go.transform());
        ack = &ackGo.AddComponent<engine::Button>();
        manager = &go.AddComponent<TutorialManager>();
        manager->tutorialAknowledgeButton = &ackGo;
        go.SetActive(true);
        Frame();
    }
    // Makes a step that is completed in one of two ways: by the acknowledge button, or, if watched
    // is given, by a press on that button. The id is both the text id and the end of the storage
    // key.
    TutorialStep& Step(const std::string& id, TutorialStep* next = nullptr, bool openNext = true,
                       engine::GameObject* watched = nullptr) {
        auto& go = world->CreateObject("Step" + id);
        go.SetActive(false);
        auto& s = go.AddComponent<TutorialStep>();
        s.tutorialTextLocaID = id;
        s.nextStep = next;
        s.openNextOnComplete = openNext;
        s.hasAknowledgeButton = !watched;
        s.completeOnClickButton = watched;
        go.SetActive(true);
        return s;
    }
    // Writes the same key a completed step writes, for example tutorialStepTUTORIAL_A, as if the
    // step had been finished earlier.
    void Done(const std::string& id) { kv->SetInt("tutorialStep" + id, 1); }
    void Frame() { world->RunFrame(1.0f / 60.0f); }
    // Gives "none" both for an inactive overlay and for an active one without a step.
    std::string Shown() const {
        TutorialStep* s = manager->IsActive() ? manager->currentTutorial() : nullptr;
        return s ? s->TextLocaID() : "none";
    }
};

TEST_F(TutorialTest, CompletedStepsAreSkippedStoredAndNeverShownAgain) {
    TutorialStep& third = Step("TUTORIAL_C");
    TutorialStep& second = Step("TUTORIAL_B", &third);
    TutorialStep& first = Step("TUTORIAL_A", &second);
    Done("TUTORIAL_A");
    Done("TUTORIAL_B");
    // A and B are stored as done, so the walk goes on through nextStep and stops at C.
    ASSERT_TRUE(manager->SetTutorial(&first));
    EXPECT_EQ(Shown(), "TUTORIAL_C");
    EXPECT_EQ(manager->shownText(), "TUTORIAL_C") << "an id without text shows the id";
    EXPECT_TRUE(manager->gameObject().activeSelf());

    // Lets the step be positioned before the press arrives.
    Frame();
    ASSERT_TRUE(ack->Press());
    EXPECT_EQ(kv->GetInt("tutorialStepTUTORIAL_C", 0), 1);
    EXPECT_EQ(Shown(), "none") << "the last step of a chain closes the tutorial";
    EXPECT_FALSE(manager->gameObject().activeSelf());

    // The app again: the whole chain is done.
    Start();
    // The steps are new objects with the old ids. A and B were marked by hand and C by the press,
    // so the walk runs off the end of the chain and nothing is shown.
    EXPECT_FALSE(manager->SetTutorial(&Step("TUTORIAL_A", &Step("TUTORIAL_B", &Step("TUTORIAL_C")))));
    EXPECT_EQ(Shown(), "none");
}

TEST_F(TutorialTest, ACycleOfCompletedStepsEndsInsteadOfLooping) {
    TutorialStep& a = Step("TUTORIAL_A");
    TutorialStep& b = Step("TUTORIAL_B", &a);
    // Closes the ring A to B to A. It can only be set once B exists, so it is not passed to Step.
    a.nextStep = &b;
    Done("TUTORIAL_A");
    Done("TUTORIAL_B");
    // Both steps are done, so the walk comes back to A without finding an open step. It has to
    // notice this and return false, or the call would not end.
    EXPECT_FALSE(manager->SetTutorial(&a));
    EXPECT_EQ(Shown(), "none");

    // The same cycle with one step left open shows that step.
    kv->DeleteKey("tutorialStepTUTORIAL_B");
    // A is still done, so the walk moves one step on and stops at B.
    EXPECT_TRUE(manager->SetTutorial(&a));
    EXPECT_EQ(Shown(), "TUTORIAL_B");
}

TEST_F(TutorialTest, WatchedButtonCountsOnlyOnceTheStepIsOnScreen) {
    auto& buttonGo = world->CreateObject("Launch");
    auto& button = buttonGo.AddComponent<engine::Button>();
    // With a button to watch, the step is set up without an acknowledge button.
    TutorialStep& step = Step("TUTORIAL_LAUNCH", nullptr, true, &buttonGo);
    Frame();
    ASSERT_TRUE(manager->SetTutorial(&step));
    EXPECT_FALSE(ack->gameObject().activeSelf()) << "no acknowledge button on this step";
    // The press itself goes through, but the step was set in this same frame and is not open yet,
    // so the click is not counted.
    ASSERT_TRUE(button.Press());
    EXPECT_FALSE(step.IsCompleted()) << "clicked before it was positioned";
    Frame();
    EXPECT_TRUE(step.IsOpen());
    ASSERT_TRUE(button.Press());
    EXPECT_TRUE(step.IsCompleted());
    EXPECT_EQ(Shown(), "none") << "open-next with no next step closes";
}

TEST_F(TutorialTest, SwitchedOffShowsNothingAndKeepsTheFlags) {
    TutorialStep& step = Step("TUTORIAL_A");
    ASSERT_TRUE(manager->SetTutorial(&step));
    settings->on = false;
    // The setting takes effect at once, even with a step already on show.
    EXPECT_FALSE(manager->IsActive());
    manager->CloseTutorial();
    EXPECT_FALSE(manager->SetTutorial(&Step("TUTORIAL_B")));
    EXPECT_EQ(Shown(), "none");
    EXPECT_FALSE(manager->gameObject().activeSelf());
    // Closing is not completing: no flag is written for the step that was shown or for the one
    // that was refused, so both remain open.
    EXPECT_FALSE(kv->HasKey("tutorialStepTUTORIAL_A"));
    EXPECT_FALSE(kv->HasKey("tutorialStepTUTORIAL_B"));
}

// The overlay on a canvas over a clipped, scrolled list with the step on a card, as the course
// list has it: the hint stays in its own layer and follows the card.
struct FollowFixture : uitest::UiFixture {
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    TutorialManager* manager = nullptr;
    engine::RectTransform* follow = nullptr;
    engine::RectTransform* box = nullptr;
    engine::RectTransform* content = nullptr;
    TutorialStep* step = nullptr;

    FollowFixture() {
        world.services().Provide<engine::KeyValueStore>(kv);
        engine::GameObject& list = Widget("List", {0, 0}, {1000, 400});
        list.AddComponent<engine::RectMask>();
        // The content's left edge lies on the list's left edge: the list is 1000 wide, and -500 is
        // measured from its centre. Changing this x scrolls the list.
        engine::GameObject& contentGo =
            Widget("Content", {-500, 0}, {3000, 400}, &list, {0.5f, 0.5f}, {0, 0.5f});
        content = contentGo.GetComponent<engine::RectTransform>();
        engine::GameObject& card = Widget("Card", {150, 0}, {300, 400}, &contentGo, {0, 0.5f});
        // A point without size, 170 units from the card's centre and so inside the card's half
        // height of 200.
        engine::GameObject& stepGo = Widget("Step", {0, -170}, {0, 0}, &card);
        stepGo.SetActive(false);
        step = &stepGo.AddComponent<TutorialStep>();
        step->tutorialTextLocaID = "TUTORIAL_FIRSTCOURSE";
        step->pointer = TutorialStep::PointerMode::Hand;
        // On a 1280 wide canvas the step is at x = 640 - 500 + 150 = 290. An offset of -400 puts
        // the box's left edge at -110, which is off the screen.
        step->windowOffset = {-400, 0};
        step->pivot = {0, 0.5f};
        stepGo.SetActive(true);

        engine::GameObject& overlay = Widget("Tutorial", {0, 0}, {1280, 720});
        overlay.SetActive(false);
        engine::GameObject& followGo = Widget("Follow", {0, 0}, {0, 0}, &overlay);
        follow = followGo.GetComponent<engine::RectTransform>();
        box = Widget("Box", {0, 0}, {520, 150}, &followGo).GetComponent<engine::RectTransform>();
        manager = &overlay.AddComponent<TutorialManager>();
        manager->rectTrans = &followGo;
        manager->tutorialMessagBox = &box->gameObject();
        overlay.SetActive(true);
        Frame();
    }
    // The step's own origin in screen coordinates, worked out afresh on each call so that it moves
    // with the scrolled content.
    engine::Vec2 StepPoint() const {
        return step->GetComponent<engine::RectTransform>()->LocalToScreen({0, 0});
    }
};

TEST(TutorialFollow, HintFollowsItsStepOnScreenAndHidesWhenScrolledAway) {
    FollowFixture f;
    ASSERT_TRUE(f.manager->SetTutorial(f.step));
    // The rect parent is the step being followed, not the parent in the object tree, which stays
    // the manager. Moved under the card, the hint would be clipped by the list's mask.
    EXPECT_EQ(f.manager->GetRectParent(), &f.step->transform());
    EXPECT_EQ(f.follow->transform().parent(), &f.manager->transform()) << "the hint stays in its own layer";
    EXPECT_FALSE(f.manager->HintVisible()) << "not drawn before it is positioned";
    f.Frame();
    f.Frame();
    ASSERT_TRUE(f.manager->HintVisible());
    const engine::Vec2 at = f.follow->LocalToScreen({0, 0});
    EXPECT_NEAR(at.x, f.StepPoint().x, 0.5f);
    EXPECT_NEAR(at.y, f.StepPoint().y, 0.5f);
    ASSERT_TRUE(f.manager->SetTutorial(f.step));
    EXPECT_TRUE(f.manager->HintVisible()) << "offered again, the hint on screen stays without a flicker";
    // The step's offset would push the box off the left edge; it slides back in.
    const engine::UiRect b = f.box->screenRect();
    EXPECT_GE(b.x, 0.0f);
    EXPECT_LE(b.x + b.width, 1280.0f);

    // The list scrolls: the hint moves with the card, then hides once the card is out of sight.
    f.content->SetAnchoredPosition({-600, 0});
    f.Frame();
    f.Frame();
    EXPECT_TRUE(f.manager->HintVisible());
    EXPECT_NEAR(f.follow->LocalToScreen({0, 0}).x, f.StepPoint().x, 0.5f);
    // The card now spans about -860 to -560, wholly outside the list, so the hint's object is
    // switched off.
    f.content->SetAnchoredPosition({-1500, 0});
    f.Frame();
    f.Frame();
    EXPECT_FALSE(f.manager->HintVisible());
    EXPECT_FALSE(f.follow->gameObject().activeSelf());
    // Hiding by scrolling is not final: the hint returns without another SetTutorial call.
    f.content->SetAnchoredPosition({-500, 0});
    f.Frame();
    f.Frame();
    EXPECT_TRUE(f.manager->HintVisible());
}

} // namespace
