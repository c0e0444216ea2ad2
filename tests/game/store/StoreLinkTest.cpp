// The store as the game state sees it: the game's callbacks and listener are installed while
// the store object is inactive, and the purchases the store announces when it loads reach them.
#include "StoreFixture.h"

#include "game/store/StoreLink.h"
#include "game/store/StoreSave.h"

using namespace Store;

namespace {

TEST(StoreLinkTest, PurchasesAnnouncedWhileLoadingReachTheGame) {
    auto kv = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::CreateInMemory());
    kv->SetString(SaveKeys::savekey, "1;10;0;;;location_forest|horse_mustang|");
    engine::World world;
    world.services().Provide<engine::KeyValueStore>(kv);
    engine::GameObject& object = world.CreateObject("IngameStore");
    object.SetActive(false);
    auto& store = object.AddComponent<IngameStore>();
    store.LoadCatalogueText(storetest::kCatalogue, "test catalogue");
    auto& link = object.AddComponent<StoreLink>();

    // What the game does first: ask about items, install its callbacks, listen.
    ASSERT_TRUE(link.FindItem("coins_pack").has_value());
    EXPECT_TRUE(link.FindItem("coins_pack")->consumable);
    EXPECT_FALSE(link.FindItem("nothing").has_value());
    std::vector<std::string> asked;
    link.SetGameCallbacks({[&](const std::string& id) {
                               asked.push_back(id);
                               return ::Availability::available;
                           },
                           [&](const std::string&, int32_t& current, int32_t& max, engine::TimeSpan& left) {
                               current = 0;
                               max = 1;
                               left = engine::TimeSpan::MaxValue();
                               return true;
                           },
                           [](std::string_view id) { return "text of " + std::string(id); }});
    std::vector<StorePurchase> heard;
    auto sub = link.PurchaseEvent().Subscribe([&](const StorePurchase& p) { heard.push_back(p); });
    EXPECT_TRUE(heard.empty());

    object.SetActive(true);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, "location_forest");
    EXPECT_EQ(heard[0].containedCoins, -1) << "an announcement, not a purchase: no sound";
    link.AddCoins(15, true);
    EXPECT_EQ(store.coins(), 25);
    link.ClearGameCallbacks();
    EXPECT_FALSE(IngameStore::itemDataCallback);
}

} // namespace
