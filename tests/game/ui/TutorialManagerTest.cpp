#include "game/ui/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/core/services/IGameSettings.h"
#include "game/ui/TutorialStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using UISystem::TutorialManager;
using UISystem::TutorialStep;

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
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    std::shared_ptr<TutorialSwitch> settings = std::make_shared<TutorialSwitch>();
    std::unique_ptr<engine::World> world;
    TutorialManager* manager = nullptr;
    engine::Button* ack = nullptr;

    TutorialTest() { Start(); }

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
    void Done(const std::string& id) { kv->SetInt("tutorialStep" + id, 1); }
    void Frame() { world->RunFrame(1.0f / 60.0f); }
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
    ASSERT_TRUE(manager->SetTutorial(&first));
    EXPECT_EQ(Shown(), "TUTORIAL_C");
    EXPECT_EQ(manager->shownText(), "TUTORIAL_C") << "an id without text shows the id";
    EXPECT_TRUE(manager->gameObject().activeSelf());

    Frame();
    ASSERT_TRUE(ack->Press());
    EXPECT_EQ(kv->GetInt("tutorialStepTUTORIAL_C", 0), 1);
    EXPECT_EQ(Shown(), "none") << "the last step of a chain closes the tutorial";
    EXPECT_FALSE(manager->gameObject().activeSelf());

    // The app again: the whole chain is done.
    Start();
    EXPECT_FALSE(manager->SetTutorial(&Step("TUTORIAL_A", &Step("TUTORIAL_B", &Step("TUTORIAL_C")))));
    EXPECT_EQ(Shown(), "none");
}

TEST_F(TutorialTest, ACycleOfCompletedStepsEndsInsteadOfLooping) {
    TutorialStep& a = Step("TUTORIAL_A");
    TutorialStep& b = Step("TUTORIAL_B", &a);
    a.nextStep = &b;
    Done("TUTORIAL_A");
    Done("TUTORIAL_B");
    EXPECT_FALSE(manager->SetTutorial(&a));
    EXPECT_EQ(Shown(), "none");

    // The same cycle with one step left open shows that step.
    kv->DeleteKey("tutorialStepTUTORIAL_B");
    EXPECT_TRUE(manager->SetTutorial(&a));
    EXPECT_EQ(Shown(), "TUTORIAL_B");
}

TEST_F(TutorialTest, WatchedButtonCountsOnlyOnceTheStepIsOnScreen) {
    auto& buttonGo = world->CreateObject("Launch");
    auto& button = buttonGo.AddComponent<engine::Button>();
    TutorialStep& step = Step("TUTORIAL_LAUNCH", nullptr, true, &buttonGo);
    Frame();
    ASSERT_TRUE(manager->SetTutorial(&step));
    EXPECT_FALSE(ack->gameObject().activeSelf()) << "no acknowledge button on this step";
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
    EXPECT_FALSE(manager->IsActive());
    manager->CloseTutorial();
    EXPECT_FALSE(manager->SetTutorial(&Step("TUTORIAL_B")));
    EXPECT_EQ(Shown(), "none");
    EXPECT_FALSE(manager->gameObject().activeSelf());
    EXPECT_FALSE(kv->HasKey("tutorialStepTUTORIAL_A"));
    EXPECT_FALSE(kv->HasKey("tutorialStepTUTORIAL_B"));
}

} // namespace
