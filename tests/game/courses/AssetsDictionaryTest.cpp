/*
 * Fills a dictionary's name list by hand, builds the lookup from it, and then finds assets by
 * name, by position and by position within a location. Lookups that match nothing give null, and
 * problems with names are reported through the log.
 */
#include "game/courses/AssetsDictionary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(AssetsDictionary, LooksUpByNameIndexAndLocation) {
    AssetsDictionary dict;
    dict.assetsNames = {{"Obstacles/spawn", "PlayerSpawn"},
                        {"Obstacles/forest_oxer", "Forest_oxer"},
                        {"Obstacles/beach_wall", "beach_wall"},
                        {"Obstacles/forest_gate", "forest_gate"},
                        {"Obstacles/forestry", "forestry"}};
    dict.GenerateFromSerializedValues();
    EXPECT_EQ(dict.totalAssetsCount(), 5);
    ASSERT_NE(dict.GetAsset("beach_wall"), nullptr);
    EXPECT_EQ(*dict.GetAsset("beach_wall"), "Obstacles/beach_wall");

    EXPECT_EQ(dict.GetAssetByIndex(-1), nullptr);
    EXPECT_EQ(dict.GetAssetByIndex(5), nullptr);
    EXPECT_EQ(dict.GetAssetByIndex(0)->name, "PlayerSpawn");

    // Other letter case matches; a name without "_" never does.
    ASSERT_NE(dict.GetAssetByIndex(0, "FOREST"), nullptr);
    EXPECT_EQ(dict.GetAssetByIndex(0, "FOREST")->name, "Forest_oxer");
    // The index counts matching entries only, in list order: "forest" matches positions 1 and 3,
    // so index 1 is "forest_gate".
    EXPECT_EQ(dict.GetAssetByIndex(1, "forest")->name, "forest_gate");
    EXPECT_EQ(dict.GetAssetByIndex(2, "forest"), nullptr);
    EXPECT_EQ(dict.GetAssetByIndex(0, "forestry"), nullptr);
}

TEST(AssetsDictionary, UnknownAndRepeatedNamesAreLogged) {
    AssetsDictionary dict;
    dict.assetsNames = {{"a/first", "gate"}, {"a/second", "gate"}};
    engine::LogCapture log;
    dict.GenerateFromSerializedValues();
    // The first entry keeps a repeated name.
    EXPECT_EQ(*dict.GetAsset("gate"), "a/first");
    EXPECT_EQ(dict.GetAsset("missing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Asset 'missing' not present in asset map"));
    // One error for the repeated name while building and one for the missing name, which is why
    // capture starts before the build.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}
