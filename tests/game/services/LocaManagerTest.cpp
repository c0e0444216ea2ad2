/*
 * Exercises the text service from a system locale to the strings shown on screen. Constructing a
 * LocaManager cleans the locale code, tries a chain of resource paths and loads the first usable
 * table, after which the static lookups answer from it. A load also passes the characters and font
 * id to FontManager and, on a later switch, informs the listeners. The fixture replaces the
 * resource folder with a map and records every path requested, so tests can check which tables
 * were tried and in what order.
 */
#include "game/services/LocaManager.h"
#include "engine/core/Log.h"
#include "game/services/FontManager.h"
#include "game/services/kestrin/LocaManager.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The entries are inserted as raw XML, so a test can pass markup or a deliberate duplicate.
std::string Table(const std::string& locale, const std::string& entries) {
    return "<language id=\"" + locale + "\"><Default>" + entries + "</Default></language>";
}

// A text service over tables held in memory; records which resource paths were asked for.
class LocaManagerTest : public testing::Test {
protected:
    void SetUp() override {
        resources["xml/loca_en"] = Table("en", "<HELLO>Hello</HELLO><ONLY_EN>English only</ONLY_EN>"
                                               "<FONT>latin</FONT>");
        resources["xml/loca_de"] = Table("de", "<HELLO>Hallo</HELLO><FONT>latin</FONT>");
    }
    // Loading a table fills static state in FontManager that outlives the service, so it is
    // cleared between tests.
    void TearDown() override { FontManager::ClearLocaChars(); }

    // Loading happens in the constructor, so a test must arrange its resources before calling
    // this. The service works on the fixture's table through a pointer, and its reader captures
    // the fixture; both stay valid because the returned object is local to the test body.
    std::unique_ptr<LocaManager> Start(std::string systemLocale) {
        LocaManager::Services services;
        services.systemLocale = std::move(systemLocale);
        services.versionText = "1.2.3";
        services.table = &table;
        services.readResource = [this](std::string_view path) -> std::optional<std::string> {
            // The path is recorded before the lookup, so failed attempts show up too.
            requested.emplace_back(path);
            const auto it = resources.find(std::string(path));
            if (it == resources.end()) return std::nullopt;
            return it->second;
        };
        return std::make_unique<LocaManager>(std::move(services));
    }

    KestrinTools::LocaManager table;
    std::map<std::string, std::string> resources;
    std::vector<std::string> requested;
};

struct FallbackCase {
    const char* systemLocale;
    std::vector<std::string> available;
    std::vector<std::string> expectedRequests;
    const char* expectedActive;
};

class LocaFallbackTest : public LocaManagerTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(LocaFallbackTest, TriesFullCodeThenLanguageThenEnglish) {
    const FallbackCase& c = GetParam();
    std::map<std::string, std::string> all = resources;
    resources.clear();
    for (const auto& locale : c.available) {
        const std::string path = "xml/loca_" + locale;
        // A locale the fixture already knows keeps its table; others, such as "de-de", get a
        // minimal generated one.
        resources[path] = all.count(path) ? all[path] : Table(locale, "<HELLO>" + locale + "</HELLO>");
    }
    auto loca = Start(c.systemLocale);
    EXPECT_EQ(requested, c.expectedRequests);
    EXPECT_EQ(LocaManager::activeLocale(), c.expectedActive);
}

// The chain is the full code, then the language alone, then English, and it stops at the first
// hit. "sr-rs-latn" goes straight to "sr" without trying "sr-rs", and "en-us" asks for English
// once, not twice. An empty locale requests nothing, even though English is available.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaFallbackTest,
    testing::Values(FallbackCase{"zh_CN", {"en"}, {"xml/loca_zh-cn", "xml/loca_zh", "xml/loca_en"}, "en"},
                    FallbackCase{"de_AT", {"de", "en"}, {"xml/loca_de-at", "xml/loca_de"}, "de"},
                    FallbackCase{"de_DE", {"de-de", "de", "en"}, {"xml/loca_de-de"}, "de-de"},
                    FallbackCase{
                        "sr_RS_#Latn", {"en"}, {"xml/loca_sr-rs-latn", "xml/loca_sr", "xml/loca_en"}, "en"},
                    FallbackCase{"en_US", {}, {"xml/loca_en-us", "xml/loca_en"}, ""},
                    FallbackCase{"", {"en"}, {}, ""}));

TEST_F(LocaManagerTest, LogsTheChainAndTheLoadedLocale) {
    engine::LogCapture log;
    auto loca = Start("de_DE");
    // The system locale keeps the full cleaned code, while the active one would be "de", the table
    // that was loaded.
    EXPECT_EQ(LocaManager::systemLocale(), "de-de");
    EXPECT_TRUE(log.Contains("LocaManager: GetFallbackLanguage(de-de): de"));
    EXPECT_TRUE(log.Contains("SetLocale: de (requested locale was: de-de)"));
}

TEST_F(LocaManagerTest, EmptyLocaleLoadsNothing) {
    engine::LogCapture log;
    auto loca = Start("");
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(table.NumEntries(), 0);
    // The marker carries the full key, so a bare id shows up with the default group added.
    EXPECT_EQ(LocaManager::GetString("HELLO"), "UNKNOWN_LOCA_Default.HELLO");
    EXPECT_TRUE(log.Contains("SetLocale:  not found!"));
}

TEST_F(LocaManagerTest, MissingGermanEntryShowsTheUnknownMarkerNotEnglish) {
    auto loca = Start("de_DE");
    EXPECT_EQ(LocaManager::GetString("HELLO"), "Hallo");
    // Fallback works on whole tables: once German is loaded, an id missing there is not looked up
    // in English, although that table has it.
    EXPECT_EQ(LocaManager::GetString("ONLY_EN"), "UNKNOWN_LOCA_Default.ONLY_EN");
    EXPECT_EQ(LocaManager::GetString("Other.HELLO"), "UNKNOWN_LOCA_Other.HELLO");
}

TEST_F(LocaManagerTest, LookupsByIdAddTheDefaultGroupAndConvertMarkup) {
    resources["xml/loca_en"] =
        Table("en", "<RICH>[b]Hi[/b]%BREAK%[i]v%VERSION%[/i][br][color #FF0000 color]red[/color]</RICH>"
                    "<FONT>latin</FONT>");
    engine::LogCapture log;
    auto loca = Start("en_GB");

    EXPECT_EQ(LocaManager::GetString("RICH"), "<b>Hi</b>\n<i>v1.2.3</i>\n<color=\"#FF0000\">red</color>");
    EXPECT_EQ(LocaManager::GetString("Default.RICH.ignored"), LocaManager::GetString("RICH"));

    std::string text = "stale";
    EXPECT_TRUE(LocaManager::TryGetString("RICH", text));
    // TryGetString converts line break markers only and leaves tags and the version marker raw,
    // unlike GetString above.
    EXPECT_EQ(text, "[b]Hi[/b]\n[i]v%VERSION%[/i][br][color #FF0000 color]red[/color]");
    EXPECT_FALSE(LocaManager::TryGetString("NOPE", text));
    // A failed lookup empties the output, so text from an earlier call cannot linger.
    EXPECT_EQ(text, "");
    EXPECT_FALSE(LocaManager::TryGetString("", text));

    EXPECT_TRUE(LocaManager::Exists("RICH"));
    EXPECT_TRUE(LocaManager::Exists("Default.RICH"));
    EXPECT_FALSE(LocaManager::Exists("NOPE"));

    // An empty id gets no marker, since there is no key to show, and is logged as an error.
    EXPECT_EQ(LocaManager::GetString(""), "ERROR");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty loca id"));
}

TEST_F(LocaManagerTest, WithoutAnInstanceLookupsAnswerNeutrally) {
    // The lookups are static, so they can be called before the service exists or after it is gone.
    // Without an instance they report a miss, and SetLocale changes nothing.
    ASSERT_FALSE(LocaManager::initialized());
    std::string text;
    EXPECT_FALSE(LocaManager::TryGetString("HELLO", text));
    EXPECT_FALSE(LocaManager::Exists("HELLO"));
    EXPECT_EQ(LocaManager::GetString("HELLO"), "UNKNOWN_LOCA_Default.HELLO");
    LocaManager::SetLocale("de");
    EXPECT_EQ(LocaManager::activeLocale(), "");
}

TEST_F(LocaManagerTest, FailedSwitchKeepsTheLoadedTableAndLocale) {
    engine::LogCapture log;
    auto loca = Start("de_DE");
    // With English gone too, every step of the chain for "fr_FR" fails; otherwise the switch would
    // succeed with the English table.
    resources.erase("xml/loca_en");
    LocaManager::SetLocale("fr_FR");
    EXPECT_TRUE(log.Contains("SetLocale: fr_FR not found!"));
    EXPECT_EQ(LocaManager::activeLocale(), "de");
    EXPECT_EQ(LocaManager::GetString("HELLO"), "Hallo");
}

TEST_F(LocaManagerTest, DamagedTableFallsBackToTheNextLanguage) {
    // The repeated entry makes the parser refuse the table. "de-de" does not exist and "de" is
    // damaged, so the chain moves on to English.
    resources["xml/loca_de"] = Table("de", "<HELLO>Hallo</HELLO><HELLO>twice</HELLO>");
    engine::LogCapture log;
    auto loca = Start("de_DE");
    EXPECT_EQ(LocaManager::activeLocale(), "en");
    EXPECT_EQ(LocaManager::GetString("HELLO"), "Hello");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SetLocale: table de is damaged"));
}

struct SanitizeCase {
    const char* raw;
    const char* safe;
};

class LocaleCodeTest : public testing::TestWithParam<SanitizeCase> {};

TEST_P(LocaleCodeTest, KeepsOnlyLowerCaseLettersDigitsAndDashes) {
    EXPECT_EQ(LocaManager::SanitizeLocaleCode(GetParam().raw), GetParam().safe);
}

// Underscores become dashes, letters turn to lower case and other characters are dropped, so
// "sr_RS_#Latn" becomes "sr-rs-latn". The last case shows that an overlong code is cut.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleCodeTest,
                         testing::Values(SanitizeCase{"de_DE", "de-de"},
                                         SanitizeCase{"sr_RS_#Latn", "sr-rs-latn"},
                                         SanitizeCase{"../../etc", "etc"},
                                         SanitizeCase{"/etc/passwd", "etcpasswd"},
                                         SanitizeCase{"de\n_AT\\..%00", "de-at00"}, SanitizeCase{"", ""},
                                         SanitizeCase{"zh-Hant-TW", "zh-hant-tw"},
                                         SanitizeCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}));

TEST_F(LocaManagerTest, HostileLocaleNeverLeavesTheTableFolder) {
    auto loca = Start("../../etc/passwd");
    LocaManager::SetLocale("..\\..\\secret_\x01x");
    LocaManager::SetLocale("/absolute");
    ASSERT_FALSE(requested.empty());
    for (const auto& path : requested) {
        ASSERT_EQ(path.rfind("xml/loca_", 0), 0u) << path;
        // The prefix "xml/loca_" is 9 characters long, so the rest is the bare code. Dots, slashes
        // and control characters must all have been removed before the path was built.
        const std::string code = path.substr(9);
        EXPECT_FALSE(code.empty());
        EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << path;
    }
}

TEST_F(LocaManagerTest, AnnouncesEachLoadedTableToItsListeners) {
    // This first load happens before a listener can be added, so "en" is absent from the expected
    // lists until the fallback below.
    auto loca = Start("en");
    std::vector<std::string> seen;
    int second = 0;
    const int first = loca->OnLocaleChanged().Add([&](const std::string& locale) {
        seen.push_back(locale);
        // The variable is captured by reference because its id is assigned only after this
        // listener is added. The second listener still hears the current raise, hence "2:de", and
        // is gone for the next one. Removing the same id again on later raises has no effect.
        loca->OnLocaleChanged().Remove(second); // removing during the raise is allowed
    });
    second = loca->OnLocaleChanged().Add([&](const std::string& locale) { seen.push_back("2:" + locale); });

    LocaManager::SetLocale("de");
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "2:de"}));
    LocaManager::SetLocale("xx-yy"); // falls back to en
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "2:de", "en"}));

    resources.clear();
    LocaManager::SetLocale("de"); // nothing found: nothing announced
    loca->OnLocaleChanged().Remove(first);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(loca->OnLocaleChanged().size(), 0u);
}

TEST_F(LocaManagerTest, HandsTheTableCharactersAndFontIdToTheFonts) {
    resources["xml/loca_de"] = Table("de", "<A>ba</A><FONT>cyr%BREAK%</FONT>");
    auto loca = Start("de");
    // The font id goes through the line break conversion, so "cyr%BREAK%" arrives as "cyr" plus a
    // line break.
    EXPECT_EQ(FontManager::fontID(), "cyr\n");
    // The characters come from the entry texts "ba" and "cyr%BREAK%", each listed once and sorted,
    // so the marker's percent sign and capitals are included.
    EXPECT_EQ(FontManager::locaChars(), "%ABEKRabcry"); // raw texts, markup not converted

    // Clearing first makes sure the id read below was set by the second load and is not left over
    // from the first.
    FontManager::ClearLocaChars();
    resources.erase("xml/loca_de");
    resources["xml/loca_en"] = Table("en", "<A>x</A>");
    auto english = Start("en");
    // The id of the missing entry is handed over in place of its text.
    EXPECT_EQ(FontManager::fontID(), "FONT"); // no FONT entry
}

} // namespace
