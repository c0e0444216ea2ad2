/*
 * Exercises the XML language table from parsing through lookup, editing and saving. Text goes in
 * through ParseLanguageTable, which returns a table or an error, or through the manager's
 * LoadFromText, which returns a bool and logs the failure. Entries are addressed by a
 * "Group.ENTRY" key and keep their file order. The set of characters a table uses comes either
 * from the file or is computed from its texts, and several tests depend on which of the two
 * applies.
 */
#include "game/services/kestrin/LanguageTable.h"
#include "engine/core/Log.h"
#include "game/services/kestrin/LocaManager.h"

#include <gtest/gtest.h>

using KestrinTools::LanguageTable;
using KestrinTools::ParseLanguageTable;

namespace {

// The characterset deliberately omits letters that the texts use, such as the L of "Laden", so a
// computed set would differ from "JaNein".
constexpr const char* kGoodTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<language id="de">
  <Default>
    <YES>Ja</YES>
    <NO>Nein</NO>
  </Default>
  <Store>
    <TITLE>Laden &amp; mehr</TITLE>
  </Store>
  <characterset>JaNein</characterset>
</language>
)";

TEST(LanguageTableTest, ReadsGroupsEntriesAndCharacterSetInFileOrder) {
    KestrinTools::LocaManager table;
    ASSERT_TRUE(table.LoadFromText(kGoodTable));
    EXPECT_EQ(table.CurrentLocale(), "de");
    EXPECT_EQ(table.NumEntries(), 3);
    EXPECT_EQ(table.GetKeys(), (std::vector<std::string>{"Default.YES", "Default.NO", "Store.TITLE"}));
    // With a group name the keys come back without their group part, and an unknown group gives no
    // value rather than an empty list.
    EXPECT_EQ(table.GetKeys("Default"), (std::vector<std::string>{"YES", "NO"}));
    EXPECT_FALSE(table.GetKeys("Missing").has_value());
    ASSERT_NE(table.Find("Store.TITLE"), nullptr);
    EXPECT_EQ(*table.Find("Store.TITLE"), "Laden & mehr");
    EXPECT_EQ(table.GetUsedCharacterSet(), "JaNein"); // the file's set wins over a computed one
}

TEST(LanguageTableTest, KeysSplitAtDotsAndIgnoreAThirdPart) {
    KestrinTools::LocaManager table;
    ASSERT_TRUE(table.LoadFromText(kGoodTable));
    ASSERT_NE(table.Find("Default.YES.extra"), nullptr);
    EXPECT_EQ(*table.Find("Default.YES.extra"), "Ja");
    // The manager's table adds no default group: a bare id finds nothing, and neither does a key
    // with an empty part on either side of the dot.
    EXPECT_EQ(table.Find("YES"), nullptr);
    EXPECT_EQ(table.Find("Default."), nullptr);
    EXPECT_EQ(table.Find(".YES"), nullptr);
    EXPECT_EQ(table.Find("Store.YES"), nullptr);
}

// One input that must be refused. The empty default for why matches every message, because
// searching for an empty string succeeds at position 0; set it only where the reason matters.
struct BadTable {
    const char* name;
    std::string bytes;
    const char* why = "";
};

// The filler alone is as long as the limit, so the surrounding markup pushes the total above it.
// The XML is otherwise well formed, which leaves size as the only ground for refusal.
std::string Oversized() {
    std::string bytes = "<language id=\"en\"><Default><A>";
    bytes.append(KestrinTools::kMaxLanguageTableBytes, 'x');
    return bytes + "</A></Default></language>";
}

class BadLanguageTableTest : public testing::TestWithParam<BadTable> {};

TEST_P(BadLanguageTableTest, IsRefusedAndLeavesAnEmptyTable) {
    engine::LogCapture log;
    KestrinTools::LocaManager table;
    // A good table is loaded first so that the checks below can tell an emptied table from one
    // that was never filled.
    ASSERT_TRUE(table.LoadFromText(kGoodTable));

    // The parser is called directly to see its error text, then the same bytes go through the
    // manager, which must drop the old entries as well as report failure.
    const auto parsed = ParseLanguageTable(GetParam().bytes);
    EXPECT_FALSE(parsed.table.has_value());
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_NE(parsed.error.find(GetParam().why), std::string::npos) << parsed.error;

    EXPECT_FALSE(table.LoadFromText(GetParam().bytes));
    EXPECT_EQ(table.NumEntries(), 0);
    EXPECT_EQ(table.Find("Default.YES"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LocaManager.LoadFromText: "));
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// The three cases with a DOCTYPE must be refused for the declaration itself, before any entity
// matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLanguageTableTest,
    testing::Values(
        BadTable{"Empty", ""}, BadTable{"NotXml", "hello"},
        BadTable{"Unclosed", "<language id=\"en\"><Default><A>x</Default></language>"},
        BadTable{"Truncated", "<language id=\"en\"><Default><A>x</A>"},
        BadTable{"WrongRoot", "<languages id=\"en\"><Default><A>x</A></Default></languages>"},
        BadTable{"OnlyComment", "<!-- <language id=\"en\"/> -->"},
        BadTable{"TwoRoots", "<language id=\"en\"/><language id=\"de\"/>"},
        BadTable{"DuplicateGroup", "<language id=\"en\"><G><A>1</A></G><G><B>2</B></G></language>", "twice"},
        BadTable{"DuplicateEntry", "<language id=\"en\"><G><A>1</A><A>2</A></G></language>", "twice"},
        BadTable{
            "DuplicateCharacterSet",
            "<language id=\"en\"><characterset>a</characterset><characterset>b</characterset></language>"},
        BadTable{"ExternalEntity",
                 "<?xml version=\"1.0\"?><!DOCTYPE language [<!ENTITY xxe SYSTEM "
                 "\"file:///etc/passwd\">]><language id=\"en\"><G><A>&xxe;</A></G></language>",
                 "document type"},
        BadTable{"ExternalDtd",
                 "<!DOCTYPE language SYSTEM \"http://example.invalid/x.dtd\">"
                 "<language id=\"en\"><G><A>x</A></G></language>",
                 "document type"},
        BadTable{"BillionLaughs",
                 "<?xml version=\"1.0\"?><!DOCTYPE language [<!ENTITY lol \"lol\">"
                 "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                 "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
                 "<language id=\"en\"><G><A>&lol3;</A></G></language>",
                 "document type"},
        BadTable{"Oversized", Oversized(), "too large"}),
    [](const testing::TestParamInfo<BadTable>& param) { return std::string(param.param.name); });

TEST(LanguageTableTest, UndeclaredEntityStaysLiteralText) {
    const auto parsed = ParseLanguageTable("<language id=\"en\"><G><A>&lol9;</A></G></language>");
    ASSERT_TRUE(parsed.table.has_value());
    // Without a declaration the reference is no error: the five characters of the name stay in the
    // text along with the ampersand and semicolon.
    EXPECT_EQ(*parsed.table->Find("G.A"), "&lol9;");
}

TEST(LanguageTableTest, MissingIdIsAcceptedWithAWarning) {
    engine::LogCapture log;
    KestrinTools::LocaManager table;
    EXPECT_TRUE(table.LoadFromText("<language><G><A>x</A></G></language>"));
    EXPECT_EQ(table.CurrentLocale(), "");
    EXPECT_EQ(table.NumEntries(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "language element has no id"));
}

TEST(LanguageTableTest, InnerTextJoinsNestedTextWithoutRecursion) {
    const auto parsed = ParseLanguageTable(
        "<language id=\"en\"><G><A>Hello <x>big</x>!<![CDATA[ <world>]]></A></G></language>");
    ASSERT_TRUE(parsed.table.has_value());
    // Text is joined in document order across the nested element and the CDATA section, whose
    // angle brackets are plain characters. The element tags themselves leave no trace.
    EXPECT_EQ(*parsed.table->Find("G.A"), "Hello big! <world>");

    // Nesting depth is chosen by whoever wrote the file; it must not decide whether the stack holds.
    constexpr int kDepth = 200000;
    // The markup is built in a loop, one opening and one closing tag per level, with the only text
    // at the innermost level. Parsing, collecting the text and releasing the tree all have to cope
    // with that depth.
    std::string deep = "<language id=\"en\"><G><A>";
    for (int i = 0; i < kDepth; ++i)
        deep += "<n>";
    deep += "deep";
    for (int i = 0; i < kDepth; ++i)
        deep += "</n>";
    deep += "</A></G></language>";
    const auto deepParsed = ParseLanguageTable(deep);
    ASSERT_TRUE(deepParsed.table.has_value());
    EXPECT_EQ(*deepParsed.table->Find("G.A"), "deep");
}

TEST(LanguageTableTest, ByteOrderMarkSelectsUtf16) {
    // The leading U+FEFF is the byte order mark; no XML declaration names the encoding, so the
    // mark is the only hint.
    const std::u16string text = u"\uFEFF<language id=\"de\"><G><A>Grüße</A></G></language>";
    std::string bytes;
    for (const char16_t unit : text) {
        // Low byte first gives little-endian UTF-16, so the mark becomes the bytes FF FE. The mask
        // and shift split each unit without depending on the byte order of the machine.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const auto parsed = ParseLanguageTable(bytes);
    ASSERT_TRUE(parsed.table.has_value()) << parsed.error;
    EXPECT_EQ(*parsed.table->Find("G.A"), "Grüße");
}

TEST(LanguageTableTest, CharacterSetIsUniqueAndInUtf16Order) {
    KestrinTools::LocaManager table;
    // Same two letters in opposite orders; U+1F40E sorts by its surrogates, below U+E000.
    ASSERT_TRUE(table.LoadFromText("<language id=\"en\"><G><A>ba</A><B>ab</B>"
                                   "<C>\xEE\x80\x80\xF0\x9F\x90\x8Ez</C></G></language>"));
    // U+1F40E is the pair D83D DC0E in UTF-16, and D83D is less than E000, so it comes first.
    // Sorting by code point or by UTF-8 bytes would swap the last two characters.
    EXPECT_EQ(table.GetUsedCharacterSet(), "abz\xF0\x9F\x90\x8E\xEE\x80\x80");
}

TEST(LanguageTableTest, InvalidUtf8CountsAsReplacementCharacter) {
    LanguageTable table;
    KestrinTools::LocaGroup group("G");
    // FF cannot occur in UTF-8 and C3 opens a two-byte sequence that ends too early. Each counts
    // as U+FFFD, which the set then holds once. The group is built by hand so that the bytes reach
    // the table without passing the parser.
    group.Add("A", "a\xFF\xC3");
    table.AddGroup(std::move(group));
    EXPECT_EQ(table.CollectUniqueCharacters(), "a\xEF\xBF\xBD");
}

TEST(LanguageTableTest, EditingSetsRemovesAndRefusesEntries) {
    KestrinTools::LocaManager table;
    ASSERT_TRUE(table.LoadFromText(kGoodTable));

    EXPECT_FALSE(table.Set(".YES", "x"));           // no group part
    EXPECT_FALSE(table.Set("New.A", std::nullopt)); // new group needs a value
    EXPECT_FALSE(table.Set("New", "x"));            // and an id
    EXPECT_FALSE(table.Set("Bad name.A", "x"));     // cannot be written back as XML
    EXPECT_FALSE(table.Set("Default.<A>", "x"));

    EXPECT_TRUE(table.Set("Default.YES", "Jawohl"));
    EXPECT_EQ(*table.Find("Default.YES"), "Jawohl");
    // Setting an empty text removes the entry, so a lookup afterwards gives null and not an empty
    // string.
    EXPECT_TRUE(table.Set("Default.NO", ""));
    EXPECT_EQ(table.Find("Default.NO"), nullptr);
    EXPECT_TRUE(table.Set("New.A", "neu"));
    EXPECT_EQ(*table.Find("New.A"), "neu");
    EXPECT_TRUE(table.Set("Store", std::nullopt)); // an existing group without an id goes away
    // Default survives although one of its entries was removed, and the new group is appended
    // after the existing ones.
    EXPECT_EQ(table.GetLocaGroupNames(), (std::vector<std::string>{"Default", "New"}));

    // Starting a new table drops all entries and takes over the given locale.
    table.InitNewLocaTable("fr");
    EXPECT_EQ(table.CurrentLocale(), "fr");
    EXPECT_EQ(table.NumEntries(), 0);
}

TEST(LanguageTableTest, SavedTextReadsBackTheSame) {
    KestrinTools::LocaManager table;
    ASSERT_TRUE(table.LoadFromText(kGoodTable));
    // The text holds characters that XML must escape and a line break, so the round trip below
    // proves that both survive.
    table.Set("Default.ESCAPES", "a < b & \"c\"\nzwei");
    const std::string text = table.SaveToText();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    // The first line break of the whole output must sit directly before "zwei", which also rules
    // out one after the XML declaration.
    EXPECT_EQ(text.find('\n', 0), text.find("zwei") - 1) << "unindented: the only line break is in a text";
    EXPECT_NE(text.find("</Store><characterset>"), std::string::npos);

    KestrinTools::LocaManager copy;
    ASSERT_TRUE(copy.LoadFromText(text));
    EXPECT_EQ(copy.GetKeys(), table.GetKeys());
    for (const auto& key : table.GetKeys())
        EXPECT_EQ(*copy.Find(key), *table.Find(key)) << key;
    // The saved characterset is the one computed from the texts, including the new entry, and not
    // the "JaNein" that was loaded. On reading back, the file's set wins, so the copy shows what
    // was written.
    EXPECT_EQ(copy.GetUsedCharacterSet(), table.table().CollectUniqueCharacters());
}

TEST(LanguageTableTest, SharedTableIsAlsoTheEditor) {
    KestrinTools::ILocaManager* shared = KestrinTools::ILocaManager::Instance();
    EXPECT_EQ(shared, KestrinTools::ILocaManager::Instance());
    // The cast crosses from the manager interface to the editor interface of one object, so edits
    // made through GetEditor reach the shared table.
    EXPECT_EQ(dynamic_cast<KestrinTools::ILocaEdit*>(shared), KestrinTools::ILocaManager::GetEditor());
}

} // namespace
