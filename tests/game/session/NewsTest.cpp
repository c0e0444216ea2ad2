// The decoration refund's trigger: any one of the twenty legacy keys (the last prefix's last tier
// included) and no other key; a refund that cannot be paid keeps its keys, so it is not lost.
#include "game/session/News.h"
#include "engine/core/World.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/core/PersistentKeys.h"

#include <gtest/gtest.h>

#include <memory>

TEST(DecoRefund, AnyOneLegacyKeyTriggersItAndNothingElseDoes) {
    const auto keys = PersistentKeys::LegacyDecorationKeys();
    EXPECT_EQ(keys.front(), "WindMillsWindMills_Tier01bought");
    EXPECT_EQ(keys.back(), "TreesTrees_Tier04bought");
    for (const std::string& key : keys) {
        engine::MemoryKeyValueStore store;
        store.SetInt(key, 1);
        EXPECT_TRUE(News::HasLegacyDecoration(store)) << key;
    }
    engine::MemoryKeyValueStore store;
    store.SetInt("TreesTrees_Tier05bought", 1);
    store.SetInt("news", 1);
    EXPECT_FALSE(News::HasLegacyDecoration(store));

    // Without a game state to pay it, the refund keeps its keys and comes back.
    engine::World world;
    engine::MemoryKeyValueStore kept;
    kept.SetInt(keys.back(), 1);
    world.services().Provide<engine::KeyValueStore>(
        std::shared_ptr<engine::KeyValueStore>(&kept, [](engine::KeyValueStore*) {}));
    News::GrantDecoRefund(world);
    EXPECT_TRUE(kept.HasKey(keys.back()));
    // Nothing due: nothing shown.
    engine::World empty;
    EXPECT_FALSE(News::CheckDecoRefund(empty, false));
}
