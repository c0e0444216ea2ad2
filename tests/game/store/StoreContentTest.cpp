// Checks on the shipped store catalogue: it reads without errors, its ids can be saved and are
// unique, the categories callers open exist under both spellings, and every text it shows is in
// every shipped language table.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"
#include "game/store/IngameStore.h"
#include "game/store/StoreSave.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace Store;

namespace {

// The store is built from content/ (its locations come from their definition files).
std::string ReadShipped(const std::string& path) {
    std::ifstream in(std::string(HOOFLINE_TEST_PACKAGED) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StoreContentTest, ShippedCatalogueIsComplete) {
    engine::World world;
    engine::GameObject& object = world.CreateObject("Store");
    object.SetActive(false);
    auto& store = object.AddComponent<IngameStore>();
    engine::LogCapture log;
    ASSERT_TRUE(store.LoadCatalogueText(ReadShipped("data/store.json"), "data/store.json"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    for (const char* id : {"Horses", "Locations", "Currencies"})
        EXPECT_NE(store.GetCategoryByID(id), nullptr) << id;
    EXPECT_NE(store.GetCategoryByID(store.categoryCoins), nullptr);
    EXPECT_NE(store.GetCategoryByID(store.categoryDiamonds), nullptr);

    std::vector<KestrinTools::LocaManager> tables(2);
    const char* locales[] = {"en", "de"};
    for (size_t i = 0; i < 2; ++i) {
        const auto bytes =
            LocaManager::AssetFolderReader(HOOFLINE_SOURCE_ASSETS)(std::string("xml/loca_") + locales[i]);
        ASSERT_TRUE(bytes && tables[i].LoadFromText(*bytes)) << locales[i];
    }
    auto expectText = [&](const std::string& id, const std::string& owner) {
        if (id.empty()) return;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_NE(tables[i].Find("Default." + id), nullptr)
                << locales[i] << " lacks " << id << " of " << owner;
    };

    std::set<std::string> ids;
    std::set<std::string> skus;
    for (const auto& category : store.categories) {
        expectText(category.locaIdTitle, category.id);
        for (const auto& sub : category.subCategories) {
            expectText(sub.locaID, sub.id);
            for (const auto& item : sub.items) {
                EXPECT_TRUE(IsStorableId(item.id)) << item.id;
                EXPECT_TRUE(ids.insert(item.id).second) << "twice: " << item.id;
                if (!item.sku.skuGoogle.empty()) {
                    EXPECT_TRUE(skus.insert(item.sku.skuGoogle).second) << item.id;
                }
                EXPECT_TRUE(item.isPurchasableForCoins() || item.isPurchasableForDiamonds() ||
                            item.isPurchasableForMoney())
                    << item.id << " has no price";
                expectText(item.locaIdTitle, item.id);
                expectText(item.locaIdDescription, item.id);
                for (const auto& advert : item.advertInfos)
                    expectText(advert.locaID, item.id);
                for (const auto& content : item.contents.items)
                    EXPECT_FALSE(content.id.empty()) << item.id;
            }
        }
    }
    // Everything the game state unlocks by purchase is on sale under its store id.
    const engine::Json game = engine::Json::parse(ReadShipped("data/catalogue.json"), nullptr, false);
    ASSERT_TRUE(game.is_object());
    for (const char* list : {"dataHorses", "dataParcours"}) {
        for (const auto& content : game.value(list, engine::Json::array())) {
            if (content.value("free", false)) continue;
            EXPECT_TRUE(ids.count(content.value("storeID", ""))) << content.value("id", "") << " is not sold";
        }
    }
    for (const auto& bundle : game.value("bundleCoins", engine::Json::array())) {
        const std::string id = bundle.value("id", "");
        EXPECT_TRUE(ids.count(id)) << id << " is not sold";
        const IapItem* item = store.FindCatalogueItem(id);
        // The game state pays these coins once; coins in the item too would pay the first twice.
        if (item) {
            EXPECT_EQ(item->contents.coins, 0) << id;
            EXPECT_FALSE(item->consumable) << id << " is paid only once";
        }
    }
}

} // namespace
