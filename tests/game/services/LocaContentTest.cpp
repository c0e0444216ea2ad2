// Checks on the shipped language tables: they load, they agree on their ids, and every
// translation keeps the placeholders its callers fill in.
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>

namespace {

// A table is checked only if its locale is listed here. "en" is also the reference, so its
// comparison with itself passes trivially, but the checks for empty texts and required ids still
// apply to it.
const char* const kLocales[] = {"en", "de"};

// Ids the game's screens look up; each must be in every shipped table.
const char* const kRequiredIds[] = {"FONT",
                                    "YES",
                                    "NO",
                                    "OK",
                                    "LATER",
                                    "SORRY",
                                    "BUTTON_NEWS",
                                    "PARENTAL_BUTTON",
                                    "PERMISSION_INITIAL",
                                    "PERMISSION_DENIED_1",
                                    "PERMISSION_DENIED_2",
                                    "BTN_ASK_FOR_PERMISSION",
                                    "PERMISSION_SETTINGS",
                                    "PERMISSION_REQUEST",
                                    "PERMISSION_DENIED",
                                    "GAMEOVER_OVERTIME",
                                    "TUTORIAL_REWARDEDVIDEO",
                                    "TUTORIAL_SYSTEMCOURSES_SELECT",
                                    "TIME_NOT_SET",
                                    "TARGET_TIME_MISSING",
                                    "TUTORIAL_COURSESELECTION",
                                    "WARNING_EDIT_PLAYED_COURSE",
                                    "DELETECOURSE_CONFIRM",
                                    "DELETECOURSE_ERROR",
                                    "HEADER_FILE_NAME",
                                    "WARNING_OVERWRITE_FILE",
                                    "SAVE_ERROR",
                                    "EDITORSAVERESULT_OBSTACLEERRORS",
                                    "EDITORSAVERESULT_PLAYERSPAWNMISSING",
                                    "EDITORSAVERESULT_FILEERROR",
                                    "EDITOR_RETURN_CONFIRM",
                                    "EDITOR_DELETEALL_CONFIRM",
                                    "TUTORIAL_EDITOR_SPAWN",
                                    "TUTORIAL_EDITOR_TOOLS",
                                    "TUTORIAL_EDITOR_ORDER",
                                    "TIMELIMIT_INPUT",
                                    "HEADER_ENTER_HORSE_NAME",
                                    "NAME_CHANGE_MESSAGE",
                                    "NAME_CHANGE_UNAVAILABLE",
                                    "STORE_OFFLINE",
                                    "HEADER_BUY_HAISTYLE",
                                    "HEADER_BUY_EQUIPMENT",
                                    "HORSE_DECO_OFFLINE_POPUP",
                                    "HORSE_DECO_NO_VIDEO_POPUP",
                                    "CONFIRM_BUY_FOR_COINS",
                                    "CONFIRM_BUY_FOR_DIAMONDS",
                                    "BUY_DECO_NOCOINS",
                                    "DECO_REFUND",
                                    "WATCH_VIDEO_TO_SKIP_BOX_TIMER",
                                    "TIMER_NO_VIDEO",
                                    "TIMER_OFFLINE",
                                    "TIMER_NOT_SKIPABLE",
                                    "TIMER_FORMAT_WITH_DAYS",
                                    "TIMER_FORMAT_WITHOUT_DAYS",
                                    "NO_VIDEO_AVAILABLE",
                                    "STORE_COUNT_LIMITED",
                                    "STORE_COUNT_COSUMABLE",
                                    "STORE_CATEGORY_HORSES",
                                    "STORE_CATEGORY_LOCATIONS",
                                    "STORE_CATEGORY_CURRENCIES"};

// "%NAME%" and "{n}" tokens of a text, without the line break marker.
std::set<std::string> Placeholders(const std::string& text) {
    // A set ignores order and repetition, so a translation may move a placeholder or use it twice,
    // but may not drop one or add another.
    std::set<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char open = text[i];
        if (open != '%' && open != '{') continue;
        // The opening sign decides both the closing sign and which characters may stand between:
        // capital letters for a percent sign, digits for a brace. Names with underscores, digits
        // or small letters are therefore not seen as placeholders.
        const char close = open == '%' ? '%' : '}';
        std::size_t j = i + 1;
        // The bounds test comes first so that text[j] is not read past the end when a token is cut
        // off. The cast is needed because isdigit is undefined for negative values, which the
        // bytes of UTF-8 letters can be where char is signed.
        while (j < text.size() && (open == '%' ? (text[j] >= 'A' && text[j] <= 'Z')
                                               : std::isdigit(static_cast<unsigned char>(text[j])) != 0)) {
            ++j;
        }
        // At least one character must lie between the signs, so "{}" and "%%" do not count. In
        // "a{12}b" i is 1 and j stops at 4, which makes the token 4 characters long: "{12}".
        if (j > i + 1 && j < text.size() && text[j] == close) {
            const std::string token = text.substr(i, j - i + 1);
            // Line breaks depend on the length of the translated text, so their presence may
            // differ between languages.
            if (token != "%BREAK%") found.insert(token);
            // Resuming after the closing sign keeps it from opening another token: "%A%B%" gives
            // %A% alone. When nothing matched, i stays put, so in "%%A%" the second sign can still
            // open %A%.
            i = j;
        }
    }
    return found;
}

// Uses EXPECT because the ASSERT macros need a function that returns void. After a failure the
// caller still gets a table, possibly an empty one, and goes on to report what is missing from it.
KestrinTools::LocaManager LoadShipped(const std::string& locale) {
    KestrinTools::LocaManager table;
    const auto bytes = LocaManager::AssetFolderReader(HOOFLINE_SOURCE_ASSETS)("xml/loca_" + locale);
    EXPECT_TRUE(bytes.has_value()) << locale;
    // Testing bytes first avoids dereferencing an empty optional when the resource could not be
    // read.
    EXPECT_TRUE(bytes && table.LoadFromText(*bytes)) << locale;
    return table;
}

TEST(LocaContentTest, ShippedTablesLoadAndAgree) {
    const KestrinTools::LocaManager english = LoadShipped("en");
    for (const char* locale : kLocales) {
        const KestrinTools::LocaManager table = LoadShipped(locale);
        EXPECT_EQ(table.CurrentLocale(), locale);
        // The key lists are compared as sequences, so the tables must share the order of groups
        // and entries and not just their ids.
        EXPECT_EQ(table.GetKeys(), english.GetKeys()) << locale << " lists other ids than en";
        for (const auto& key : english.GetKeys()) {
            const std::string* text = table.Find(key);
            if (!text) continue; // reported above
            EXPECT_FALSE(text->empty()) << locale << " " << key;
            // Dereferencing the English lookup relies on the key having come from that same
            // table's own key list.
            EXPECT_EQ(Placeholders(*text), Placeholders(*english.Find(key))) << locale << " " << key;
        }
        for (const char* id : kRequiredIds) {
            // This table is asked directly and needs the full key, so the group is put in front of
            // the bare id here.
            EXPECT_NE(table.Find(std::string("Default.") + id), nullptr) << locale << " lacks " << id;
        }
    }
}

TEST(LocaContentTest, AssetReaderStaysInsideItsFolder) {
    const auto reader = LocaManager::AssetFolderReader(HOOFLINE_SOURCE_ASSETS);
    // This path would resolve to the shipped English table, which the other test reads, so the
    // refusal must come from the ".." and not from a missing file.
    EXPECT_FALSE(reader("xml/../xml/loca_en").has_value());
    EXPECT_FALSE(reader("/etc/passwd").has_value());
    // A well-formed path to a table that does not exist gives the same empty result as a refused
    // one.
    EXPECT_FALSE(reader("xml/loca_none").has_value());
}

} // namespace
