// Every text id the game can show, whether named in code or in content, must be in every shipped
// language table: a missing id shows "UNKNOWN_LOCA_..." to a child. The ids are gathered the way a
// reviewer would: upper-case literals in the game's sources, and the text fields of the content.
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = HOOFLINE_SOURCE_ASSETS;
// What the build generates from content/ (tools/hoofline-content) ships beside the assets.
const fs::path kGenerated = HOOFLINE_TEST_PACKAGED;

// Upper-case literals in the sources that are not text ids.
const std::set<std::string> kNotTextIds = {"LC_ALL", "LC_MESSAGES"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool LooksLikeTextId(const std::string& s) {
    if (s.size() < 3 || !(s[0] >= 'A' && s[0] <= 'Z') || s.back() == '_') return false;
    bool underscore = false;
    for (char c : s) {
        if (c == '_')
            underscore = true;
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return underscore;
}

// Text ids in content: every string under a key that names a text ("locaID", "locaIdTitle",
// "textId", ...), and the id of a text component.
void CollectContent(const nlohmann::json& j, const std::string& where,
                    std::map<std::string, std::string>& ids) {
    if (j.is_object()) {
        const std::string type = j.value("type", "");
        for (const auto& [key, value] : j.items()) {
            std::string lower = key;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // "location..." fields (a location's name widget, its pictures) hold no text ids.
            const bool textKey =
                (lower.find("loca") != std::string::npos && lower.rfind("location", 0) != 0) ||
                lower.find("textid") != std::string::npos || (type == "LocaText" && key == "id");
            if (textKey && value.is_string() && !value.get<std::string>().empty())
                ids.emplace(value.get<std::string>(), where);
            CollectContent(value, where, ids);
        }
    } else if (j.is_array()) {
        for (const auto& value : j)
            CollectContent(value, where, ids);
    }
}

std::map<std::string, std::string> IdsUsedByContent() {
    std::map<std::string, std::string> ids;
    for (const fs::path& root : {kAssets, kGenerated}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const auto j = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
            if (!j.is_discarded()) CollectContent(j, fs::relative(entry.path(), root).string(), ids);
        }
    }
    return ids;
}

std::map<std::string, std::string> IdsUsedByCode() {
    std::map<std::string, std::string> ids;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets.parent_path() / "game")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = ReadFile(entry.path());
        // Each pair of quotes on a line that holds only id characters is a candidate.
        for (size_t open = text.find('"'); open != std::string::npos;) {
            const size_t close = text.find_first_of("\"\n", open + 1);
            if (close == std::string::npos) break;
            if (text[close] == '\n') {
                open = text.find('"', close);
                continue;
            }
            const std::string id = text.substr(open + 1, close - open - 1);
            if (LooksLikeTextId(id) && !kNotTextIds.count(id))
                ids.emplace(id, entry.path().filename().string());
            open = text.find('"', close + 1);
        }
    }
    return ids;
}

TEST(TextIdCoverageTest, EveryIdUsedByCodeOrContentIsInEveryTable) {
    std::map<std::string, std::string> used = IdsUsedByContent();
    used.merge(IdsUsedByCode());
    ASSERT_FALSE(used.empty());
    for (const char* locale : {"en", "de"}) {
        KestrinTools::LocaManager table;
        const auto bytes = LocaManager::AssetFolderReader(kAssets)(std::string("xml/loca_") + locale);
        ASSERT_TRUE(bytes && table.LoadFromText(*bytes)) << locale;
        for (const auto& [id, where] : used)
            EXPECT_NE(table.Find("Default." + id), nullptr)
                << "loca_" << locale << " lacks " << id << " (used in " << where << ")";
    }
}

} // namespace
