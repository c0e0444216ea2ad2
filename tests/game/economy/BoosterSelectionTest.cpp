// The booster selection screen with real widgets: one entry per kind (the disabled look for an
// empty stack), one booster per category, the selection emptied whenever the screen fills, and
// the booster list and hints by course.
#include "EconomyTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BoosterSelection.h"
#include "game/ui/UiWidgetAccess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using economytest::Texts;
using Type = Item::Type;
using Category = Item::Category;
using UISystem::UIStateID;

// Builds the screen from two templates and drives it as a player would: StartScreen wires it,
// Visit fills it, Tap clicks an entry. The screen and list pointers belong to the world, so each
// StartScreen replaces them along with it.
class BoosterSelectionTest : public economytest::EconomyFixture {
protected:
    BoosterSelection* screen = nullptr;
    engine::GameObject* list = nullptr;

    // Builds one template. The clickable look has a button and a check mark, the disabled look
    // neither, and the tests tell the two apart by the missing button.
    engine::GameObject& Entry(const char* name, engine::Transform& parent, bool clickable) {
        engine::GameObject& go = world->CreateObject(name, &parent);
        if (clickable) go.AddComponent<engine::Button>();
        auto& entry = go.AddComponent<BoosterSelectionEntry>();
        auto& counter = world->CreateObject("Counter", &go.transform());
        counter.AddComponent<engine::Text>();
        auto& icon = world->CreateObject("Icon", &go.transform());
        icon.AddComponent<engine::Image>();
        auto& description = world->CreateObject("Description", &go.transform());
        description.AddComponent<engine::Text>();
        entry.counter = &counter;
        entry.icon = &icon;
        entry.description = &description;
        if (clickable) {
            auto& check = world->CreateObject("Check", &go.transform());
            entry.checkMark = &check;
        }
        return go;
    }

    void StartScreen() {
        Start();
        engine::GameObject& panel = world->CreateObject("BoosterSelection");
        // Kept inactive until both templates are set, so the screen becomes active fully wired.
        panel.SetActive(false);
        screen = &panel.AddComponent<BoosterSelection>();
        list = &world->CreateObject("BoosterList", &panel.transform());
        screen->boosterList = list;
        screen->entryTemplate = &Entry("Entry", list->transform(), true);
        screen->entryTemplateDisabled = &Entry("EntryDisabled", list->transform(), false);
        panel.SetActive(true);
        screen->Init();
    }

    // Shows the screen as a new visit would (hidden first, as between runs).
    void Visit() {
        // Show on a screen that is already up keeps the choice, so without this hide a second
        // visit would not start afresh.
        screen->Show(false, UIStateID::riding, UIStateID::boosterSelection, true, {});
        screen->Show(true, UIStateID::boosterSelection, UIStateID::courseSelection, false, {});
    }

    // A visit replaces the entries, so a reference from here is good until the next one; look the
    // entry up again afterwards.
    BoosterSelectionEntry& EntryOf(Type type) {
        BoosterSelectionEntry* e = BoosterSelection::EntryOf(type);
        EXPECT_NE(e, nullptr) << engine::ToString(type);
        return *e;
    }
    // False when the entry has no button to click, as with an empty stack.
    bool Tap(Type type) { return UISystem::UiWidgetAccess::Click(&EntryOf(type).gameObject()); }
};

TEST_F(BoosterSelectionTest, FillShowsEveryKindInOrderAndAnEmptyStackInTheDisabledLook) {
    // Set up before the screen so its descriptions can be looked up; the %VALUE% mark becomes the
    // time booster's bonus, 5.
    Texts texts("<DESC_TIME>Frozen for %VALUE% s</DESC_TIME>");
    StartScreen();
    Visit();
    ASSERT_EQ(screen->entries.size(), 3u);
    EXPECT_FALSE(screen->entryTemplate->activeSelf()) << "the templates stay hidden";
    EXPECT_FALSE(screen->entryTemplateDisabled->activeSelf());
    // Entry order is the inventory's order of kinds.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(screen->entries[i]->item->type(), Inventory::itemTypes()[i]);

    BoosterSelectionEntry& time = EntryOf(Type::boosterTime);
    EXPECT_TRUE(time.gameObject().activeSelf());
    EXPECT_EQ(time.counter->GetComponent<engine::Text>()->text(), "1");
    EXPECT_EQ(time.icon->GetComponent<engine::Image>()->sprite, "icon_time");
    EXPECT_EQ(time.description->GetComponent<engine::Text>()->text(), "Frozen for 5 s");
    EXPECT_FALSE(time.selected);
    EXPECT_FALSE(time.checkMark->activeSelf());

    BoosterSelectionEntry& big = EntryOf(Type::boosterObstacleBig);
    EXPECT_EQ(big.GetComponent<engine::Button>(), nullptr) << "stack 0: the disabled look, not choosable";
    EXPECT_FALSE(Tap(Type::boosterObstacleBig));
    EXPECT_TRUE(Inventory::GetActiveBonuses().empty());

    // Filling again must replace the three entries; appending would give six.
    Visit();
    EXPECT_EQ(screen->entries.size(), 3u) << "the old entries went";
}

TEST_F(BoosterSelectionTest, TapsToggleAndKeepAtMostOneBoosterPerCategory) {
    // Raises the big booster's stack from 0 to 1 so that it can be tapped; set before StartScreen,
    // which copies the items into the inventory.
    items[2] = Item("booster_big", "", Type::boosterObstacleBig, Category::boosterObstacle, "icon_big", 1, 2);
    StartScreen();
    Visit();
    using Sel = std::vector<Type>;
    ASSERT_TRUE(Tap(Type::boosterObstacleSmall));
    EXPECT_EQ(Inventory::GetActiveBonuses(), Sel{Type::boosterObstacleSmall});
    // The time booster is tapped second yet listed first, so the result does not follow the order
    // of taps.
    ASSERT_TRUE(Tap(Type::boosterTime));
    EXPECT_EQ(Inventory::GetActiveBonuses(), (Sel{Type::boosterTime, Type::boosterObstacleSmall}))
        << "in entry order, one per category";
    ASSERT_TRUE(Tap(Type::boosterObstacleBig));
    EXPECT_EQ(Inventory::GetActiveBonuses(), (Sel{Type::boosterTime, Type::boosterObstacleBig}))
        << "the second obstacle booster replaces the first";
    EXPECT_FALSE(EntryOf(Type::boosterObstacleSmall).checkMark->activeSelf());
    EXPECT_TRUE(EntryOf(Type::boosterObstacleBig).checkMark->activeSelf());
    // 2 is the big booster's bonus alone; the small one, whose bonus is 1, no longer counts.
    EXPECT_EQ(Inventory::GetBonus(Category::boosterObstacle), 2);
    ASSERT_TRUE(Tap(Type::boosterObstacleBig));
    EXPECT_EQ(Inventory::GetActiveBonuses(), Sel{Type::boosterTime}) << "a second tap deselects";
    EXPECT_FALSE(EntryOf(Type::boosterObstacleBig).selected);
}

// A retry comes back to this screen without passing the course list: what was chosen for the
// last run must not be used again unless the player chooses it again.
TEST_F(BoosterSelectionTest, ARetryUsesNoBoosterThatWasNotChosenAgain) {
    StartScreen();
    Visit();
    ASSERT_TRUE(Tap(Type::boosterObstacleSmall));
    ASSERT_TRUE(Tap(Type::boosterTime));
    // Spends one of each chosen booster: small 2 to 1, time 1 to 0.
    Inventory::UseSelected();
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 1);
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).stack, 0);

    Visit(); // retry
    EXPECT_TRUE(Inventory::GetActiveBonuses().empty());
    // A choice left over from the last run would still count here although the stack is spent.
    EXPECT_EQ(Inventory::GetBonus(Category::boosterTime), 0) << "no free bonus from an empty stack";
    EXPECT_EQ(EntryOf(Type::boosterTime).GetComponent<engine::Button>(), nullptr) << "now empty";
    // With nothing selected this has to change nothing; the stack stays 1.
    Inventory::UseSelected();
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 1) << "nothing used up unasked";

    // Choosing again makes the last small booster usable: 1 to 0.
    ASSERT_TRUE(Tap(Type::boosterObstacleSmall));
    Inventory::UseSelected();
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 0);
}

TEST_F(BoosterSelectionTest, ShowingAgainWhileShownKeepsTheChoice) {
    StartScreen();
    Visit();
    ASSERT_TRUE(Tap(Type::boosterTime));
    // No hide comes first, unlike in Visit, so this must not empty the selection.
    screen->Show(true, UIStateID::boosterSelection, UIStateID::boosterSelection, false, {});
    EXPECT_TRUE(Inventory::IsActive(Type::boosterTime));
    EXPECT_TRUE(EntryOf(Type::boosterTime).selected);
}

TEST_F(BoosterSelectionTest, TheBoosterListFollowsTheEditorModeAndTheCourseIndicesWithoutBoosters) {
    // The list shows when the editor is off and the last played index is not disabled. With {2, 4}
    // disabled, course 3 shows it and course 4 hides it; {0} checks that index 0 counts as a
    // course like the others.
    const struct {
        bool editor;
        std::vector<int32_t> disabled;
        int32_t lastPlayed;
        bool shown;
    } cases[] = {
        {false, {}, 0, true}, {false, {2, 4}, 3, true}, {false, {2, 4}, 4, false},
        {true, {}, 0, false}, {false, {0}, 0, false},
    };
    for (const auto& c : cases) {
        // Each case gets a new world and screen, so no list state carries over from the case
        // before.
        StartScreen();
        screen->courseQuestions.editorMode = [&] { return c.editor; };
        screen->courseQuestions.lastPlayedCourseIndex = [&] { return c.lastPlayed; };
        screen->courseQuestions.boostersAllowed = [&](int32_t index) {
            return std::find(c.disabled.begin(), c.disabled.end(), index) == c.disabled.end();
        };
        Visit();
        EXPECT_EQ(list->activeSelf(), c.shown) << "editor " << c.editor << ", course " << c.lastPlayed;
    }
}

TEST_F(BoosterSelectionTest, HintsShowOnTheirCourseOfTheirLocationOutsideTheOwnCourses) {
    StartScreen();
    engine::GameObject& hint = world->CreateObject("Hint");
    screen->hints = {{"meadow first", "meadow", 0, &hint}};
    // The first row meets every condition; each later row breaks just one: custom mode, another
    // location, another course.
    const struct {
        bool custom;
        const char* parcour;
        int32_t course;
        bool shown;
    } cases[] = {{false, "meadow", 0, true},
                 {true, "meadow", 0, false},
                 {false, "beach", 0, false},
                 {false, "meadow", 1, false}};
    for (const auto& c : cases) {
        screen->courseQuestions.customMode = [&] { return c.custom; };
        screen->courseQuestions.selectedParcourId = [&] { return std::string(c.parcour); };
        screen->courseQuestions.lastPlayedCourseIndex = [&] { return c.course; };
        // One screen serves all rows, so a hint shown by the first visit must be hidden again by
        // the second.
        Visit();
        EXPECT_EQ(hint.activeSelf(), c.shown) << c.parcour << " " << c.course << " custom " << c.custom;
    }
}

} // namespace
