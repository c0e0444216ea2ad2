// A booster won as a reward travels from the game state's reward collection to the stack.
#include "../session/GameFixture.h"

#include "game/inventory/Inventory.h"

namespace {

TEST_F(GameFixture, CollectedBoosterRewardsReachTheInventoryAndUnknownIdsAreRefused) {
    beforeActivate = [](engine::World& w, Game&) {
        engine::GameObject& go = w.CreateObject("Inventory");
        go.SetActive(false);
        go.AddComponent<Inventory>().items = {Item("booster_time", "", Item::Type::boosterTime,
                                                   Item::Category::boosterTime, "icon_time", 0, 5)};
        go.SetActive(true);
    };
    Start();
    std::vector<Item::Type> changed;
    engine::Subscription s = Inventory::OnChanged().Subscribe([&](Item::Type t) { changed.push_back(t); });
    engine::LogCapture log;
    game->CollectReward("booster_time", 3, {0.0f, 0.0f});
    game->CollectReward("booster_nothing", 3, {0.0f, 0.0f});
    EXPECT_EQ(Inventory::GetItem(Item::Type::boosterTime).stack, 3);
    EXPECT_EQ(changed, std::vector<Item::Type>{Item::Type::boosterTime});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Global.CollectReward: id unknown - booster_nothing"));

    // The game's save stores the stacks too.
    kv->DeleteAll();
    game->Save();
    EXPECT_EQ(kv->GetInt("item_booster_time"), 3);
}

} // namespace
