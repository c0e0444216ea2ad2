// The store's saved text on its own: what is written, what reads back, and the old format.
#include "game/store/StoreSave.h"

#include <gtest/gtest.h>

using namespace Store;

namespace {

// Sections are split by semicolons: version, coins, diamonds, then three id lists. Each id is
// followed by a bar, so an empty list leaves nothing between its semicolons.
TEST(StoreSaveTest, FormatReadsBack) {
    const std::string text = FormatStoreSave(12, 3, {"a", "b"}, {}, {"c"});
    EXPECT_EQ(text, "1;12;3;a|b|;;c|");
    const StoreSaveParse parsed = ParseStoreSave(text);
    ASSERT_EQ(parsed.status, StoreSaveStatus::ok);
    EXPECT_EQ(parsed.data.coins, 12);
    EXPECT_EQ(parsed.data.diamonds, 3);
    EXPECT_EQ(parsed.data.knownIDs, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(parsed.data.unlockedIDs.empty());
    EXPECT_EQ(parsed.data.purchasedProducts, std::vector<std::string>{"c"});
    // An id that would break the sections is left out rather than corrupting the save.
    EXPECT_EQ(FormatStoreSave(0, 0, {"x;y", "ok", "p|q", ""}, {}, {}), "1;0;0;ok|;;");
}

// Five sections are the least that get past the count check: "1;2;3;4" has four, while "0;2;3;;"
// has five and fails on its version instead. 2147483648 is one more than a signed 32-bit integer
// holds.
TEST(StoreSaveTest, RejectedForms) {
    const std::pair<const char*, StoreSaveStatus> cases[] = {
        {"", StoreSaveStatus::empty},
        {"1;2;3;4", StoreSaveStatus::tooFewSections},
        {"0;2;3;;", StoreSaveStatus::badVersion},
        {" ;2;3;;", StoreSaveStatus::badVersion},
        {"1;2.5;3;;", StoreSaveStatus::badCurrency},
        {"1;2;-1;;", StoreSaveStatus::badCurrency},
        {"1;2147483648;3;;", StoreSaveStatus::badCurrency},
        {"1;;3;;", StoreSaveStatus::badCurrency},
    };
    for (const auto& [text, status] : cases)
        EXPECT_EQ(ParseStoreSave(text).status, status) << text;
    // The largest 32-bit value is still read in full, which fixes the upper limit exactly.
    EXPECT_EQ(ParseStoreSave("1;2147483647;0;;").data.coins, 2147483647);
}

// The old text is a coin count followed by id and value pairs. An id is kept whether its value is
// 1 or 0, and unreadable or negative coins give no value rather than zero.
TEST(StoreSaveTest, LegacyPairsAndCoins) {
    LegacyStoreSave legacy = ParseLegacyStoreSave("250;a;1;b;0;c");
    EXPECT_EQ(legacy.coins, 250);
    EXPECT_EQ(legacy.productIds, (std::vector<std::string>{"a", "b"}))
        << "a last id without its value is dropped";
    EXPECT_FALSE(ParseLegacyStoreSave("many;a;1").coins.has_value());
    EXPECT_FALSE(ParseLegacyStoreSave("-4").coins.has_value());
    EXPECT_TRUE(ParseLegacyStoreSave("").productIds.empty());

    // Builds five pairs more than the limit, all with the same id. The result holds exactly the
    // limit, so surplus pairs are dropped and repeated ids are not merged.
    std::string big = "0";
    for (int i = 0; i < kLegacyMaxPairs + 5; ++i)
        big += ";p;0";
    EXPECT_EQ(ParseLegacyStoreSave(big).productIds.size(), static_cast<size_t>(kLegacyMaxPairs));
}

} // namespace
