// The inventory: stacks in the key-value store, the slots and their order, the descriptions,
// the selection for the next run and the link the game state uses for rewards and saving.
#include "../economy/EconomyTestWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using economytest::EconomyFixture;
using economytest::Texts;
using Type = Item::Type;
using Category = Item::Category;

// The counts to follow are 1 time booster, 2 small ones and no big one at the start. Adding three
// big ones stores 0 + 3 = 3, and using the time booster stores 1 - 1 = 0.
TEST_F(EconomyFixture, StacksStartAtTheDefaultAndPersistEveryChange) {
    Start();
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).stack, 1);
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 2);
    EXPECT_FALSE(kv->HasKey("item_booster_time")) << "a fresh install writes nothing until a change";

    // Records the kinds in the order their changes are raised, so the comparison below checks both
    // the order and that nothing extra came in.
    std::vector<Type> changed;
    engine::Subscription s = Inventory::OnChanged().Subscribe([&](Type t) { changed.push_back(t); });
    Inventory::Add(Type::boosterObstacleBig, 3);
    EXPECT_TRUE(Inventory::Use(Type::boosterTime));
    EXPECT_FALSE(Inventory::Use(Type::boosterTime)) << "empty now";
    EXPECT_EQ(kv->GetInt("item_booster_big"), 3);
    EXPECT_EQ(kv->GetInt("item_booster_time"), 0);
    EXPECT_EQ(changed, (std::vector<Type>{Type::boosterObstacleBig, Type::boosterTime}))
        << "a failed use raises nothing";

    // The new inventory reads the store again. The small booster was never changed and so never
    // written, which is why it comes back at its default of 2.
    Restart();
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleBig).stack, 3);
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).stack, 0) << "the stored 0 wins over the default 1";
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 2);
}

TEST_F(EconomyFixture, BadSavedStacksFallBackWithAWarning) {
    // The two kinds of bad data end differently: text that is no number gives the default 1, while
    // a negative number becomes 0 and not the default 2. Both must be in the store before Start,
    // which loads the stacks.
    kv->SetString("item_booster_time", "many");
    kv->SetInt("item_booster_small", -4);
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).stack, 1);
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Item.Load: the stack under \"item_booster_time\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Item.Load: negative stack -4"));
}

TEST_F(EconomyFixture, AddingNeverLeavesTheRangeOfAStack) {
    Start();
    // The stack already holds 2, so a plain sum would pass the largest 32-bit value; it stops at
    // that limit instead.
    Inventory::Add(Type::boosterObstacleSmall, 2147483647);
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 2147483647);
    // 1 - 5 would be -4, and the stack stops at 0.
    Inventory::Add(Type::boosterTime, -5);
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).stack, 0);
}

TEST_F(EconomyFixture, SlotsKeepTheFirstItemOfAKindAndPlaceholdersMatchNothing) {
    // The third item repeats the kind of the first. Slots are filled during Start, so both the
    // item list and the log capture have to be ready before it.
    items = {Item("booster_small", "", Type::boosterObstacleSmall, Category::boosterObstacle, "s", 0, 1),
             Item("booster_time", "", Type::boosterTime, Category::boosterTime, "t", 0, 5),
             Item("second_small", "", Type::boosterObstacleSmall, Category::boosterObstacle, "x", 0, 9)};
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "inventory error - item type already set:boosterObstacleSmall"));
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).id(), "booster_small");
    EXPECT_EQ(Inventory::GetItem("second_small"), nullptr);
    // The refused duplicate leaves no trace: it adds no type, no category and no second entry
    // within its category.
    EXPECT_EQ(Inventory::itemTypes(), (std::vector<Type>{Type::boosterObstacleSmall, Type::boosterTime}));
    EXPECT_EQ(Inventory::itemCategories(),
              (std::vector<Category>{Category::boosterObstacle, Category::boosterTime}));
    ASSERT_EQ(Inventory::itemsInCategory(Category::boosterObstacle).size(), 1u);
    EXPECT_TRUE(Inventory::itemsInCategory(Category::COUNT).empty());

    // Looking up a kind gives a reference, so a kind without an item is answered with a
    // placeholder whose id is empty and whose stack is 0. Looking up an id gives a pointer, which
    // is null when nothing matches. The value 99 names no kind and gets the placeholder as well.
    const Item& big = Inventory::GetItem(Type::boosterObstacleBig);
    EXPECT_TRUE(big.id().empty());
    EXPECT_EQ(big.stack, 0);
    EXPECT_EQ(Inventory::GetItem(""), nullptr) << "a placeholder never matches";
    EXPECT_TRUE(Inventory::GetItem(static_cast<Type>(99)).id().empty());
    Inventory::Add(Type::boosterObstacleBig, 1);
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleBig).stack, 0) << "nothing to add to";
}

TEST_F(EconomyFixture, DescriptionsPutTheValueTimesItsFactorInPlaceOfThePlaceholder) {
    // The product replaces every occurrence of the placeholder, and a text without one is left as
    // it is. 2147483647 times 2 is 4294967294, which does not fit in 32 signed bits, so the
    // multiplication has to be done in a wider type.
    const struct {
        int value, factor;
        const char* text;
        const char* expected;
    } cases[] = {
        {5, 2, "Waits %VALUE% s", "Waits 10 s"},
        {3, 1, "%VALUE% and %VALUE%", "3 and 3"},
        {-2, 3, "%VALUE%", "-6"},
        {2147483647, 2, "%VALUE%", "4294967294"},
        {4, 1, "no number", "no number"},
    };
    for (const auto& c : cases) {
        // The texts must be in place before Start, which fills in the descriptions. The item finds
        // its text through the id DESC.
        Texts texts(std::string("<DESC>") + c.text + "</DESC>");
        items = {
            Item("booster_time", "DESC", Type::boosterTime, Category::boosterTime, "t", 0, c.value, c.factor),
            Item("booster_small", "", Type::boosterObstacleSmall, Category::boosterObstacle, "s", 0, 1)};
        Start();
        EXPECT_EQ(Inventory::GetItem(Type::boosterTime).description, c.expected) << c.text;
        EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).description, "") << "no text id";
        // Ends this case's inventory while its texts are still alive, so the next round starts
        // with a fresh one.
        world.reset();
    }
}

TEST_F(EconomyFixture, BonusComesFromTheFirstSelectedKindOfTheCategoryElseTheStandardValue) {
    standardValues = {{Category::boosterTime, 1}};
    Start();
    EXPECT_EQ(Inventory::GetBonus(Category::boosterTime), 1) << "standard value";
    EXPECT_EQ(Inventory::GetBonus(Category::boosterObstacle), 0) << "nothing configured";

    // The big booster gives 2 although none is in stock, because only the selection counts here.
    // The time booster's own 5 replaces the standard value 1 instead of being added to it.
    Inventory::SetSelected({Type::boosterObstacleBig, Type::boosterTime});
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleBig).stack, 0);
    EXPECT_EQ(Inventory::GetBonus(Category::boosterObstacle), 2) << "the stack is not consulted";
    EXPECT_EQ(Inventory::GetBonus(Category::boosterTime), 5);
    EXPECT_TRUE(Inventory::IsActive(Type::boosterTime));
    EXPECT_FALSE(Inventory::IsActive(Type::boosterObstacleSmall));

    Inventory::ResetSelected();
    EXPECT_TRUE(Inventory::GetActiveBonuses().empty());
    EXPECT_EQ(Inventory::GetBonus(Category::boosterObstacle), 0);
}

TEST_F(EconomyFixture, UseSelectedConsumesEachKindWithStockInOrderAndKeepsTheSelection) {
    Start();
    std::vector<std::string> events;
    // Each event is flattened to "name key=value", so one comparison covers names, parameters and
    // order. A failing ASSERT inside the lambda leaves only the lambda, not the test.
    engine::Subscription t = Inventory::OnTrackingEvent().Subscribe(
        [&](const std::string& name, const Inventory::TrackingParameters& p) {
            ASSERT_EQ(p.size(), 1u);
            events.push_back(name + " " + p[0].first + "=" + p[0].second);
        });
    std::vector<Type> changed;
    engine::Subscription c = Inventory::OnChanged().Subscribe([&](Type type) { changed.push_back(type); });

    // The stacks are 2, 1 and 0 in this order. Using the selection brings them to 1, 0 and 0, and
    // the last kind raises neither a tracking event nor a change.
    Inventory::SetSelected({Type::boosterObstacleSmall, Type::boosterTime, Type::boosterObstacleBig});
    Inventory::UseSelected();
    EXPECT_EQ(events, (std::vector<std::string>{"BoosterUsed booster=boosterObstacleSmall",
                                                "BoosterUsed booster=boosterTime"}))
        << "the empty big booster is skipped silently";
    EXPECT_EQ(changed, (std::vector<Type>{Type::boosterObstacleSmall, Type::boosterTime}));
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 1);
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).stack, 0);
    EXPECT_EQ(Inventory::GetActiveBonuses().size(), 3u) << "the riding screen still reads it";
}

TEST_F(EconomyFixture, TheGameStateReachesTheInventoryThroughItsLink) {
    Start();
    // The caller sees only the interface and string ids: facts come back as an optional that is
    // empty for an unknown id, and the kind travels as a plain integer.
    IInventory* link = world->services().Get<IInventory>();
    ASSERT_NE(link, nullptr);
    const auto facts = link->FindItem("booster_big");
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->icon, "icon_big");
    EXPECT_EQ(facts->type, static_cast<int32_t>(Type::boosterObstacleBig));
    EXPECT_FALSE(link->FindItem("coins").has_value());

    link->Add("booster_big", 2, true);
    // An unknown id is ignored and does not disturb the item added just before.
    link->Add("nothing_like_it", 2, true);
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleBig).stack, 2);
    // With the store emptied, any key found afterwards must have been written by Save. It
    // therefore writes all stacks, including the small booster's unchanged 2.
    kv->DeleteAll();
    link->Save();
    EXPECT_EQ(kv->GetInt("item_booster_big"), 2);
    EXPECT_EQ(kv->GetInt("item_booster_small"), 2);
    // A key is "item_" plus the id, so a placeholder with its empty id would show up under the
    // bare prefix.
    EXPECT_FALSE(kv->HasKey("item_")) << "placeholders are never stored";

    // The static calls keep working once the world is gone: there is no instance, and lookups
    // answer with the placeholder.
    world.reset();
    EXPECT_EQ(Inventory::instance(), nullptr);
    EXPECT_TRUE(Inventory::GetItem(Type::boosterTime).id().empty()) << "nothing survives its inventory";
}

TEST_F(EconomyFixture, ASecondInventoryStaysIdleAndKeepsTheFirstOnesLink) {
    Start();
    engine::GameObject& copy = world->CreateObject("Copy");
    copy.SetActive(false);
    auto& second = copy.AddComponent<Inventory>();
    // The copy is given no items, so if it took over, the lookups below would come back empty.
    second.items = {};
    engine::LogCapture log;
    copy.SetActive(true);
    EXPECT_TRUE(log.Contains("Inventory: an inventory is already running"));
    EXPECT_EQ(Inventory::instance(), inventory);
    EXPECT_EQ(Inventory::GetItem(Type::boosterTime).id(), "booster_time");
    // Removing the idle copy must not withdraw the service, which belongs to the first inventory.
    world->DestroyImmediate(copy);
    EXPECT_NE(world->services().Get<IInventory>(), nullptr);
    EXPECT_EQ(Inventory::GetItem(Type::boosterObstacleSmall).stack, 2);
}

} // namespace
