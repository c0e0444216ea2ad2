// The booster panel: an entry per kind, counters that follow every stack change, the "added"
// animation at most once per three seconds of real time, reward targets and the back button.
#include "EconomyTestWorld.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RecordingServices.h"
#include "game/core/services/IWheelOfFortune.h"
#include "game/economy/BoosterInventory.h"

#include <gtest/gtest.h>

namespace {

using Type = Item::Type;
using UISystem::UIStateID;

// Cache key shared by the suite setup, which stores the controller, and StartPanel, which points
// the entry's animator at it.
constexpr const char* kAddedController = "tests/economy/BoosterAdded";

// The wheel as the panel reaches it: its back handling is a function the test sets.
class BackWheel : public IWheelOfFortune {
public:
    // Left unset, OnBack reports the press as not handled.
    std::function<bool()> back;
    void Init(bool) override {}
    void SetSoundsEnabled(bool) override {}
    engine::Event<const std::string&, int32_t, engine::Vec2>& RewardEvent() override { return m_reward; }
    engine::Event<bool>& ShowEvent() override { return m_show; }
    engine::Event<WheelOfFortuneSoundID>& SoundEvent() override { return m_sound; }
    bool OnBack() override { return back && back(); }

private:
    engine::Event<const std::string&, int32_t, engine::Vec2> m_reward;
    engine::Event<bool> m_show;
    engine::Event<WheelOfFortuneSoundID> m_sound;
};

class BoosterInventoryTest : public economytest::EconomyFixture {
protected:
    BoosterInventory* panel = nullptr;
    std::shared_ptr<RecordingSoundPlayer> player;

    static void SetUpTestSuite() {
        // This static function hides the base one, so the component registration has to be called
        // by name.
        EconomyFixture::SetUpTestSuite();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->parameters.push_back({"added", 0, engine::AnimatorParameterType::Trigger});
        engine::AnimatorLayer layer;
        // The only state gets no transition, which leaves a fired trigger set until Fired reads
        // and resets it.
        layer.states.push_back({});
        layer.states[0].name = "idle";
        controller->layers.push_back(layer);
        controller->Finalize();
        engine::Animator::CacheController(kAddedController, controller);
    }

    // Builds the panel around a one-entry template and leaves it shown. The object stays inactive
    // until counter, icon and template are wired, and the recording sound player is installed
    // before the panel exists.
    void StartPanel() {
        Start();
        player = InstallFake<ISoundPlayer, RecordingSoundPlayer>(*world);
        engine::GameObject& go = world->CreateObject("BoosterInventory");
        go.SetActive(false);
        panel = &go.AddComponent<BoosterInventory>();
        engine::GameObject& entries = world->CreateObject("Entries", &go.transform());
        engine::GameObject& entryObject = world->CreateObject("Entry", &entries.transform());
        auto& entry = entryObject.AddComponent<BoosterInventoryEntry>();
        entryObject.AddComponent<engine::Animator>().SetControllerPath(kAddedController);
        engine::GameObject& counter = world->CreateObject("Counter", &entryObject.transform());
        counter.AddComponent<engine::Text>();
        engine::GameObject& icon = world->CreateObject("Icon", &entryObject.transform());
        icon.AddComponent<engine::Image>();
        entry.counter = &counter;
        entry.icon = &icon;
        panel->entryTemplate = &entryObject;
        go.SetActive(true);
        panel->Init();
        world->RunFrame(0.02f, 0.02f);
        panel->Show(true, UIStateID::boosterInventory, UIStateID::ingame, false, {});
    }

    // Skips null entries and those without an item; null when the kind has no entry.
    BoosterInventoryEntry* EntryOf(Type type) const {
        for (const auto& e : panel->entries)
            if (e && e->item && e->item->type() == type) return e.get();
        return nullptr;
    }
    std::string Counter(Type type) const {
        BoosterInventoryEntry* e = EntryOf(type);
        // The placeholder text makes a comparison fail with a readable message where a null entry
        // would crash.
        return e ? e->counter->GetComponent<engine::Text>()->text() : "(no entry)";
    }
    // Whether the entry's "added" animation was fired since the last call.
    bool Fired(Type type) const {
        BoosterInventoryEntry* entry = EntryOf(type);
        auto* animator = entry ? entry->GetComponent<engine::Animator>() : nullptr;
        if (!animator) {
            ADD_FAILURE() << "no animator on the entry of " << engine::ToString(type);
            return false;
        }
        const bool set = animator->IsTriggerSet("added");
        animator->ResetTrigger("added");
        return set;
    }
    // Game time stands still while real time moves, so a limit counted in game time would not run
    // out here.
    void RealSeconds(float seconds) { world->RunFrame(0.0f, seconds); }
};

TEST_F(BoosterInventoryTest, EntriesShowEveryKindAndFollowEachStackChange) {
    StartPanel();
    ASSERT_EQ(panel->entries.size(), 3u);
    EXPECT_FALSE(panel->entryTemplate->activeSelf());
    EXPECT_EQ(Counter(Type::boosterTime), "1");
    EXPECT_EQ(Counter(Type::boosterObstacleSmall), "2");
    // The big booster starts at stack 0 and still gets an entry with its icon.
    EXPECT_EQ(EntryOf(Type::boosterObstacleBig)->icon->GetComponent<engine::Image>()->sprite, "icon_big");

    engine::LogCapture log;
    Inventory::Add("booster_big", 4, true);
    EXPECT_EQ(Counter(Type::boosterObstacleBig), "4");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "BoosterPanel.OnInventoryUpdated: boosterObstacleBig"));
    // UseSelected takes one from each selected kind, so the small stack goes from 2 to 1.
    Inventory::SetSelected({Type::boosterObstacleSmall});
    Inventory::UseSelected();
    EXPECT_EQ(Counter(Type::boosterObstacleSmall), "1") << "consumption updates the panel too";
    // One sound for the added four and one for the consumed one: changes are counted, not pieces.
    EXPECT_EQ(player->played, (std::vector<std::string>{"boosterAdded", "boosterAdded"}));
}

TEST_F(BoosterInventoryTest, TheAddedAnimationRunsAtMostOncePerThreeSecondsOfRealTime) {
    StartPanel();
    Inventory::Add(Type::boosterTime, 1);
    EXPECT_TRUE(Fired(Type::boosterTime));
    RealSeconds(1.0f);
    Inventory::Add(Type::boosterTime, 1);
    EXPECT_FALSE(Fired(Type::boosterTime)) << "1 s after the last";
    EXPECT_EQ(Counter(Type::boosterTime), "3") << "the counter still follows";
    Inventory::Add(Type::boosterObstacleSmall, 1);
    EXPECT_TRUE(Fired(Type::boosterObstacleSmall)) << "each entry has its own clock";
    // Adds to the earlier second, 1 + 2 = 3 s since the first start, to hit the limit itself.
    RealSeconds(2.0f);
    Inventory::Add(Type::boosterTime, 1);
    EXPECT_FALSE(Fired(Type::boosterTime)) << "exactly 3 s is not more than 3 s";
    // Now 3.5 s after the animation that ran, but only 2.5 s and 0.5 s after the two that were
    // held back: a held-back change does not restart the three seconds.
    RealSeconds(0.5f);
    Inventory::Add(Type::boosterTime, 1);
    EXPECT_TRUE(Fired(Type::boosterTime));
    // Four changes of the time booster and one of the small one, with animation or without.
    EXPECT_EQ(player->Count("boosterAdded"), 5) << "the sound plays at every change";
}

TEST_F(BoosterInventoryTest, RewardsAimAtTheIconOfTheirKind) {
    StartPanel();
    ASSERT_NE(EntryOf(Type::boosterTime), nullptr);
    EXPECT_EQ(BoosterInventory::GetTarget(Type::boosterTime), EntryOf(Type::boosterTime)->GetTarget());
    // Copies that kept pointing at the template's icon would pass the comparison above, so the
    // icons themselves are compared.
    EXPECT_NE(EntryOf(Type::boosterTime)->icon.get(), EntryOf(Type::boosterObstacleBig)->icon.get())
        << "each entry aims at its own icon";
    // A kind with no entry yields the zero vector.
    EXPECT_EQ(BoosterInventory::GetTarget(Type::undef), engine::Vec2(0.0f));
}

TEST_F(BoosterInventoryTest, BackGoesToTheWheelAndWithoutOneThePanelClosesItself) {
    StartPanel();
    bool wheelTakes = true;
    int wheelAsked = 0;
    auto wheel = std::make_shared<BackWheel>();
    // Captures by reference, so the test can change the wheel's answer between presses.
    wheel->back = [&] {
        ++wheelAsked;
        return wheelTakes;
    };
    world->services().Provide<IWheelOfFortune>(wheel);
    // The wheel takes the press, so the panel must stay open.
    EXPECT_TRUE(panel->OnBack());
    EXPECT_TRUE(panel->uiShow);
    wheelTakes = false;
    // The wheel's refusal is passed on as the panel's own answer; the panel does not close itself
    // while a wheel is provided.
    EXPECT_FALSE(panel->OnBack());
    EXPECT_EQ(wheelAsked, 2);

    world->services().Remove<IWheelOfFortune>();
    EXPECT_TRUE(panel->OnBack());
    EXPECT_FALSE(panel->uiShow);
    EXPECT_FALSE(panel->OnBack()) << "hidden: not its press";
}

TEST_F(BoosterInventoryTest, TheWheelClosingHidesThePanel) {
    StartPanel();
    // Only the false event closes the panel; the wheel opening leaves it as it is.
    BoosterInventory::OnWheelShown().Raise(true);
    EXPECT_TRUE(panel->uiShow);
    BoosterInventory::OnWheelShown().Raise(false);
    EXPECT_FALSE(panel->uiShow);
}

} // namespace
