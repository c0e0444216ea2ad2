/*
 * Checks that label components fill an engine::Text from the localisation tables or the build
 * version and choose its font. The fixture loads the source asset tables through a LocaManager,
 * and the static SetLocale call then refreshes the labels that are still alive. A component does
 * its first fill when its object becomes active, so labels are built inactive, given their fields
 * and then switched on.
 */
#include "game/ui/LocaText.h"
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// The shipped tables, loaded into a table of the test's own.
class LocaTextTest : public ::testing::Test {
protected:
    LocaTextTest() {
        LocaManager::Services services;
        services.readResource = LocaManager::AssetFolderReader(HOOFLINE_SOURCE_ASSETS);
        services.systemLocale = "en_GB";
        services.table = &table;
        loca = std::make_unique<LocaManager>(std::move(services));
    }
    // Drops the manager while the world and its labels still exist; plain member order would
    // destroy the world first. The font characters are set through a static call, so they are
    // cleared here rather than left for the next test.
    ~LocaTextTest() override {
        loca.reset();
        FontManager::ClearLocaChars();
    }
    // Adding LocaText to an active object would run its fill inside AddComponent, before id is
    // assigned.
    engine::Text& Label(const std::string& id) {
        auto& go = world.CreateObject("Label_" + id);
        go.SetActive(false);
        engine::Text& t = go.AddComponent<engine::Text>();
        go.AddComponent<LocaText>().id = id;
        go.SetActive(true);
        return t;
    }

    KestrinTools::LocaManager table;
    std::unique_ptr<LocaManager> loca;
    engine::World world;
};

TEST_F(LocaTextTest, ShowsTheIdsTextAndFollowsLanguageChanges) {
    engine::Text& play = Label("BUTTON_PLAY");
    engine::Text& missing = Label("NOT_AN_ID");
    EXPECT_EQ(play.text(), "Play");
    EXPECT_EQ(missing.text(), "UNKNOWN_LOCA_Default.NOT_AN_ID");
    // The component switches itself off after filling, yet the language changes below still reach
    // it, so the refresh does not depend on enabled().
    EXPECT_FALSE(play.gameObject().GetComponent<LocaText>()->enabled()) << "done after the first fill";

    LocaManager::SetLocale("de");
    EXPECT_EQ(play.text(), "Spielen");
    LocaManager::SetLocale("xx"); // falls back to English
    EXPECT_EQ(play.text(), "Play");

    // A destroyed label is no longer filled.
    world.DestroyImmediate(play.gameObject());
    LocaManager::SetLocale("de");
    EXPECT_EQ(missing.text(), "UNKNOWN_LOCA_Default.NOT_AN_ID");
}

TEST_F(LocaTextTest, EmptyIdKeepsTheAuthoredTextAndAMissingWidgetIsReported) {
    auto& go = world.CreateObject("Authored");
    go.SetActive(false);
    go.AddComponent<engine::Text>().SetText("as authored");
    go.AddComponent<LocaText>();
    go.SetActive(true);
    EXPECT_EQ(go.GetComponent<engine::Text>()->text(), "as authored");

    engine::LogCapture log;
    auto& bare = world.CreateObject("Bare");
    // The object is already active, so the search for a text widget happens inside AddComponent
    // and the error does not depend on the id.
    bare.AddComponent<LocaText>().id = "YES";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocaText: no text component found in Bare"));
    LocaManager::SetLocale("de"); // nothing to refresh, nothing breaks
}

TEST_F(LocaTextTest, FontAndVersionComponentsFillTheirWidget) {
    FontManager fonts({{"latin", "fonts/std.ttf", "fonts/bold.ttf", "fonts/count.ttf"}});
    FontManager::SetLocaChars("ab", "latin");
    auto& go = world.CreateObject("Version");
    go.SetActive(false);
    auto& text = go.AddComponent<engine::Text>();
    // Bold picks the second path of the latin entry, fonts/bold.ttf.
    go.AddComponent<VersionText>().fontType = FontType::bold;
    go.SetActive(true);
    EXPECT_EQ(text.text(), HOOFLINE_VERSION);
    EXPECT_EQ(text.font(), "fonts/bold.ttf");

    auto& plain = world.CreateObject("Plain");
    plain.SetActive(false);
    auto& t2 = plain.AddComponent<engine::Text>();
    const std::string authoredFont = t2.font();
    plain.AddComponent<IText>(); // undef: font as authored
    plain.SetActive(true);
    EXPECT_EQ(t2.font(), authoredFont);
}

} // namespace
