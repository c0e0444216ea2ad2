/*
 * Exercises the choice of a font set, which needs two inputs in either order: the sets given to a
 * FontManager instance and the characters with a font id given to the static SetLocaChars. Results
 * are read through static getters and through the glyph requests that Recorder stores in the
 * fixture. The character table is static state, so each test ends by clearing it.
 */
#include "game/services/FontManager.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Order matters: index 1 is the expected active set for "cyr", and index 0 is the fallback.
const std::vector<FontSet> kSets{{"latin", "std.ttf", "bold.ttf", "count.ttf"},
                                 {"cyr", "cyr.ttf", "cyrBold.ttf", "cyrCount.ttf"}};

class FontManagerTest : public testing::Test {
protected:
    void TearDown() override { FontManager::ClearLocaChars(); }

    // The callback captures the fixture, so it must not outlive the running test.
    FontManager::GlyphRequest Recorder() {
        return
            [this](const std::string& font, const std::string& chars) { requests.emplace_back(font, chars); };
    }
    std::vector<std::pair<std::string, std::string>> requests;
};

TEST_F(FontManagerTest, ChoosesTheNamedSetWhicheverArrivesFirst) {
    FontManager::SetLocaChars("ab", "cyr"); // the table before the component
    FontManager fonts(kSets, Recorder());
    EXPECT_EQ(FontManager::GetFont(FontType::normal), "cyr.ttf");
    EXPECT_EQ(FontManager::GetFont(FontType::universal), "cyr.ttf");
    EXPECT_EQ(FontManager::GetFont(FontType::undef), "cyr.ttf");
    EXPECT_EQ(FontManager::GetFont(FontType::bold), "cyrBold.ttf");
    EXPECT_EQ(FontManager::GetFont(FontType::counter), "cyrCount.ttf");
    EXPECT_EQ(FontManager::activeSet(), 1);
    // Text fonts get the table's characters plus the digits, "ab" giving "ab0123456789"; the
    // counter font gets digits alone.
    EXPECT_EQ(requests, (std::vector<std::pair<std::string, std::string>>{{"cyr.ttf", "ab0123456789"},
                                                                          {"cyrBold.ttf", "ab0123456789"},
                                                                          {"cyrCount.ttf", "0123456789"}}));

    FontManager::SetLocaChars("c", "latin"); // the table after the component
    EXPECT_EQ(FontManager::fontStd(), "std.ttf");
}

TEST_F(FontManagerTest, WaitsForTheTableCharacters) {
    FontManager fonts(kSets, Recorder());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(FontManager::fontStd(), "");
}

TEST_F(FontManagerTest, UnknownOrEmptyFontIdUsesTheFirstSet) {
    engine::LogCapture log;
    // No callback is passed here, and a set is still selected.
    FontManager fonts(kSets);
    FontManager::SetLocaChars("a", "klingon");
    EXPECT_EQ(FontManager::fontStd(), "std.ttf");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no fontset \"klingon\""));

    // An empty id also ends at the first set, but logs an error instead of a warning.
    FontManager::SetLocaChars("a", "");
    EXPECT_EQ(FontManager::fontStd(), "std.ttf");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FontManager Init(): fontID empty!"));
}

TEST_F(FontManagerTest, NoSetsIsAnError) {
    engine::LogCapture log;
    FontManager fonts({}, Recorder());
    FontManager::SetLocaChars("a", "latin");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FontManager Init(): no fontsets!"));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(FontManager::GetFont(FontType::bold), "");
}

} // namespace
