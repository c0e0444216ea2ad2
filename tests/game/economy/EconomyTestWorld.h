/*
 * Gives economy tests a fresh engine::World whose inventory starts from stacks the test can
 * change. A test edits the item and standard value lists first, then calls Start, which copies
 * them into a new inventory; later edits reach it only through another Start or Restart. The
 * key-value store is held by the fixture as well as the world, so stored data passes from one
 * world to the next. The text helper is separate and is created by tests that read translated
 * descriptions.
 */
#pragma once
// A world with an in-memory key-value store (kept across restarts) and an inventory holding the
// three booster kinds, plus a small language table for the descriptions.
#include "game/economy/EconomySetup.h"
#include "game/inventory/Inventory.h"
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"

#include "engine/animation/AnimationSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace economytest {

// The last two numbers are stack and bonus: 1 and 5, 2 and 1, 0 and 2. The big booster starts
// empty.
inline std::vector<Item> BoosterItems() {
    return {Item("booster_time", "DESC_TIME", Item::Type::boosterTime, Item::Category::boosterTime,
                 "icon_time", 1, 5),
            Item("booster_small", "", Item::Type::boosterObstacleSmall, Item::Category::boosterObstacle,
                 "icon_small", 2, 1),
            Item("booster_big", "", Item::Type::boosterObstacleBig, Item::Category::boosterObstacle,
                 "icon_big", 0, 2)};
}

class EconomyFixture : public ::testing::Test {
protected:
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    std::unique_ptr<engine::World> world;
    Inventory* inventory = nullptr;
    std::vector<Item> items = BoosterItems();
    std::vector<CategoryStandardValue> standardValues;

    void TearDown() override { world.reset(); }

    // Template copies need the component names.
    static void SetUpTestSuite() {
        engine::RegisterUiComponents();
        engine::RegisterAnimationComponents();
        Economy::RegisterEconomyComponents();
    }

    void Start() {
        world.reset();
        world = std::make_unique<engine::World>();
        world->services().Provide<engine::KeyValueStore>(kv);
        engine::GameObject& go = world->CreateObject("Inventory");
        go.SetActive(false);
        inventory = &go.AddComponent<Inventory>();
        inventory->items = items;
        inventory->standardValues = standardValues;
        go.SetActive(true);
    }
    void Restart() {
        // The old world goes first, so anything it writes while closing is in the store before the
        // flush.
        world.reset();
        kv->Flush();
        Start();
    }
};

// The process-wide text service over a table given in code; gone with the object.
class Texts {
public:
    explicit Texts(std::string entries) {
        LocaManager::Services services;
        services.systemLocale = "en";
        services.table = &m_table;
        // The entries are captured by copy because the reader may run after the constructor's
        // parameter is gone.
        services.readResource = [entries](std::string_view path) -> std::optional<std::string> {
            if (path != "xml/loca_en") return std::nullopt;
            return R"(<?xml version="1.0" encoding="UTF-8"?><language id="en"><Default><FONT>latin</FONT>)" +
                   entries + "</Default></language>";
        };
        m_loca = std::make_unique<LocaManager>(std::move(services));
    }

private:
    // Declared before m_loca so that it is destroyed after it; the manager is given a pointer to
    // this table.
    KestrinTools::LocaManager m_table;
    std::unique_ptr<LocaManager> m_loca;
};

} // namespace economytest
