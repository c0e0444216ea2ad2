// Checks on the shipped UI content: the state table names panels that exist in the UI root, and
// every text id the content shows is in every shipped language table.
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"
#include "game/ui/UIStateData.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged in binary mode. A file that can't be opened gives an empty string, not
// an error, and the JSON parse below then discards it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the tree depth first and adds to both sets, so one call per document gathers names and ids
// at every depth, and a repeated one counts once.
void Collect(const nlohmann::json& j, std::set<std::string>& names, std::set<std::string>& textIds) {
    if (j.is_object()) {
        if (j.contains("name") && j["name"].is_string()) names.insert(j["name"].get<std::string>());
        // value() and get() throw when the stored type or id isn't a string, so such content ends
        // the test with an exception.
        if (j.value("type", "") == "LocaText" && j.contains("id")) textIds.insert(j["id"].get<std::string>());
        for (const auto& [key, value] : j.items())
            Collect(value, names, textIds);
    } else if (j.is_array()) {
        for (const auto& value : j)
            Collect(value, names, textIds);
    }
}

TEST(UiContentTest, StateTableNamesExistingPanelsAndTextsAreTranslated) {
    const fs::path assets = HOOFLINE_SOURCE_ASSETS;
    std::set<std::string> names, textIds;
    // Hand-written screens and those the build generates from content/ (tools/hoofline-content).
    for (const fs::path& root : {assets, fs::path(HOOFLINE_TEST_PACKAGED)}) {
        // The directory iterator throws on a missing folder, so a root without UI templates is
        // skipped.
        if (!fs::is_directory(root / "templates" / "ui")) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / "templates" / "ui")) {
            if (entry.path().extension() != ".json") continue;
            // With exceptions turned off, bad JSON comes back as a discarded value, which lets the
            // assert name the file.
            const auto doc = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            Collect(doc, names, textIds);
        }
    }

    const auto states = UISystem::ParseUIStateTable(ReadFile(assets / "data/ui/UIStates.json"), "UIStates");
    ASSERT_FALSE(states.empty());
    for (const auto& s : states)
        for (const auto& g : s.visibleGroups)
            EXPECT_TRUE(names.count(g)) << engine::ToString(s.id) << ": " << g;

    for (const char* locale : {"en", "de"}) {
        KestrinTools::LocaManager table;
        const auto bytes = LocaManager::AssetFolderReader(assets)(std::string("xml/loca_") + locale);
        ASSERT_TRUE(bytes && table.LoadFromText(*bytes)) << locale;
        // BUTTON_PLAY, for example, is looked up as Default.BUTTON_PLAY.
        for (const auto& id : textIds)
            EXPECT_NE(table.Find("Default." + id), nullptr) << locale << " lacks " << id;
    }
    // Had the scan found no texts, the loops over textIds would have passed without checking
    // anything; this known id rules that out.
    EXPECT_TRUE(textIds.count("BUTTON_PLAY"));
}

} // namespace
