/*
 * Follows text from markup to drawing: tags are parsed into styled runs, runs are measured and
 * broken into lines, and a Text widget turns them into draw items. The layout tests use the
 * default font and derive their width limits from measured words, so they do not depend on exact
 * glyph sizes. Within a test one settings object is changed step by step, so a later check
 * inherits the limits set before it.
 */
#include "UiTestUtil.h"

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {
constexpr Color kRed{1, 0, 0, 1};
// Written as 0x80 / 255 because the parsed colour is compared exactly: the result is about 0.502,
// not 0.5.
constexpr Color kTeal{0, 0x80 / 255.0f, 0x80 / 255.0f, 1};

// Flattens runs to one string so that a table row can state the split and the styles together.
// Flags come in the fixed order b, i, c, so bold red text "x" reads "[bc:x]". A colour shows only
// as present; its value is checked separately. No runs give an empty string.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[";
        if (r.bold) out += "b";
        if (r.italic) out += "i";
        if (r.color) out += "c";
        out += ":" + r.text + "]";
    }
    return out;
}
} // namespace

TEST(RichText, ParsesTheThreeTagsAndLeavesEverythingElse) {
    struct Case {
        const char* text;
        const char* runs;
    };
    // A tag left open styles the text to the end. A close without an open, an unknown tag or a
    // malformed colour stays as literal text and does not split the run; after a refused opening
    // colour tag its closing tag is literal too. Empty text gives no runs at all, not one empty
    // run.
    const Case cases[] = {
        {"plain", "[:plain]"},
        {"a <b>bold</b> word", "[:a ][b:bold][: word]"},
        {"<b><i>both</i></b>", "[bi:both]"},
        {"<color=#ff0000>red</color>!", "[c:red][:!]"},
        {"<color=\"red\">red</color>", "[c:red]"},
        {"<color=red><b>x</b></color>", "[bc:x]"},
        {"unclosed <b>to the end", "[:unclosed ][b:to the end]"},
        {"stray </b> close", "[:stray </b> close]"},
        {"unknown <u>tag</u>", "[:unknown <u>tag</u>]"},
        {"bad <color=#12>colour</color>", "[:bad <color=#12>colour</color>]"},
        {"a < b > c", "[:a < b > c]"},
        {"open <", "[:open <]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Describe(ParseRichText(c.text)), c.runs);
    }
    // With the second argument false the tags are plain text.
    EXPECT_EQ(Describe(ParseRichText("<b>x</b>", false)), "[:<b>x</b>]");
    EXPECT_EQ(StripRichText("<color=#008080ff>Hoof</color><i>line</i>"), "Hoofline");
    EXPECT_EQ(ParseRichText("<color=#008080>t</color>")[0].color, kTeal);
    EXPECT_EQ(ParseRichText("<color=red>t</color>")[0].color, kRed);
}

TEST(TextLayout, MeasuresWithTheRealFont) {
    FontFace& face = FontLibrary::Instance().Face(FontLibrary::kDefaultFont, 20);
    // Asserted rather than expected, since the width comparisons below mean little without the
    // font's own glyphs.
    ASSERT_TRUE(face.isReal()) << "the shipped font must load headless";
    EXPECT_GT(face.lineHeight(), 20.0f);
    EXPECT_GT(face.ascent(), face.descent());

    TextLayoutSettings s;
    s.font = std::string(FontLibrary::kDefaultFont);
    s.fontSize = 20;
    const float plain = LayoutText("Hoofline", s).width;
    const float bold = LayoutText("<b>Hoofline</b>", s).width;
    const float narrow = LayoutText("iiii", s).width;
    const float wide = LayoutText("WWWW", s).width;
    EXPECT_GT(plain, 40.0f);
    EXPECT_LT(plain, 160.0f);
    EXPECT_GT(bold, plain);
    EXPECT_GT(wide, narrow * 2.0f); // proportional, not an approximation
    // Markup itself takes no room.
    EXPECT_FLOAT_EQ(LayoutText("<color=red>Hoofline</color>", s).width, plain);
    // Twice the size, about twice as wide.
    s.fontSize = 40;
    EXPECT_NEAR(LayoutText("Hoofline", s).width / plain, 2.0f, 0.1f);
}

TEST(TextLayout, WrapsAtWordsAndSplitsLongWords) {
    TextLayoutSettings s;
    s.font = std::string(FontLibrary::kDefaultFont);
    s.fontSize = 20;
    const float one = LayoutText("jump", s).width;
    // Room for two words and the space between them but not for three, so four words need exactly
    // two lines.
    s.maxWidth = one * 2.5f;
    const TextLayoutResult r = LayoutText("jump jump jump jump", s);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_LE(r.width, s.maxWidth);
    EXPECT_FLOAT_EQ(r.height, 2 * r.lineHeight);

    // The blank line between the two breaks in a row counts as a line, which makes four.
    const TextLayoutResult breaks = LayoutText("one\ntwo\n\nfour", s);
    EXPECT_EQ(breaks.lines.size(), 4u);

    s.maxWidth = one * 0.6f;
    const TextLayoutResult split = LayoutText("jump", s);
    EXPECT_GE(split.lines.size(), 2u);
    for (const TextLine& l : split.lines)
        EXPECT_LE(l.width, s.maxWidth + 0.01f);

    // Leading spaces never push a word that fits over the edge; a word wider than the line is
    // split between characters even where its bytes are not valid UTF-8.
    s.maxWidth = one * 1.05f;
    EXPECT_LE(LayoutText("     jump", s).width, s.maxWidth);
    EXPECT_LE(LayoutText("\njump\n   jump", s).width, s.maxWidth);
    s.maxWidth = one * 0.6f;
    // 0xE8 announces a longer sequence that "m" does not continue, and 0xC0 0x80 is an overlong
    // form that UTF-8 forbids. The splitter must still move past them and keep breaking.
    EXPECT_GE(LayoutText("ju\xE8mp\xC0\x80jump", s).lines.size(), 4u); // broken bytes are characters too

    // maxWidth is still narrower than one word here, so a single line shows that wrap switches the
    // limit off.
    s.wrap = false;
    EXPECT_EQ(LayoutText("jump jump jump jump", s).lines.size(), 1u);
}

// Past maxLines the last kept line ends at a whole word with an ellipsis; only a word wider
// than a whole line is ever broken inside.
TEST(TextLayout, TooManyLinesEndAtAWordWithAnEllipsis) {
    TextLayoutSettings s;
    s.font = std::string(FontLibrary::kDefaultFont);
    s.fontSize = 20;
    const std::string words = "Sunny meadow ride with ponies and flowers and a very long name";
    // The extra unit keeps rounding from pushing the third word off the first line.
    s.maxWidth = LayoutText("Sunny meadow ride", s).width + 1.0f;
    // Laid out without a line limit first, to prove that the text needs more than two lines and
    // that a limit of two must cut it.
    const TextLayoutResult all = LayoutText(words, s);
    ASSERT_GT(all.lines.size(), 2u);
    EXPECT_FALSE(all.splitWord);
    EXPECT_FALSE(all.ellipsized);

    s.maxLines = 2;
    const TextLayoutResult cut = LayoutText(words, s);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.ellipsized);
    EXPECT_FLOAT_EQ(cut.height, 2 * cut.lineHeight);
    // Joins the lines with a '|' after each, so the text of the last line can be picked out below.
    std::string shown;
    for (const TextLine& l : cut.lines) {
        EXPECT_LE(l.width, s.maxWidth + 0.01f);
        for (const PlacedRun& r : l.runs)
            shown += r.text;
        shown += '|';
    }
    // Every word shown is a whole word of the name, the last followed by the ellipsis.
    ASSERT_GE(shown.size(), 4u);
    // The ellipsis takes three bytes in UTF-8 and the '|' one, hence the 4 here and when it is cut
    // off below.
    EXPECT_EQ(shown.substr(shown.size() - 4), "\u2026|") << shown;
    const std::string lastLine = shown.substr(shown.find('|') + 1);
    const std::string beforeEllipsis = lastLine.substr(0, lastLine.size() - 4);
    // The trailing space proves a whole word: a line cut to "flow" would look for "flow " and not
    // find it in "flowers".
    EXPECT_NE(words.find(beforeEllipsis + " "), std::string::npos) << shown;
    EXPECT_NE(beforeEllipsis.back(), ' ') << shown;

    // One word wider than the line is broken between characters, and cut the same way.
    s.maxWidth = LayoutText("Sunny", s).width;
    // maxLines is still 2, so this word is both split and ellipsized.
    const TextLayoutResult word = LayoutText("Sunnymeadowridewithponies", s);
    EXPECT_TRUE(word.splitWord);
    ASSERT_EQ(word.lines.size(), 2u);
    for (const TextLine& l : word.lines)
        EXPECT_LE(l.width, s.maxWidth + 0.01f);
    EXPECT_TRUE(word.ellipsized);
}

TEST(TextLayout, AMissingFontFallsBackToTheDefaultWithAWarning) {
    // Must exist before the first layout with the missing font, or the warning would go
    // uncaptured.
    LogCapture log;
    TextLayoutSettings s;
    s.font = "fonts/NoSuchFont.ttf";
    s.fontSize = 20;
    const float missing = LayoutText("Hoofline", s).width;
    s.font = std::string(FontLibrary::kDefaultFont);
    EXPECT_FLOAT_EQ(missing, LayoutText("Hoofline", s).width);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "fonts/NoSuchFont.ttf"));
}

TEST(Text, DrawsAlignedRunsWithTheirColours) {
    UiFixture ui;
    GameObject& go = ui.Widget("Label", {0, 0}, {400, 100});
    auto& text = go.AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("Go <color=red>now</color>");
    text.SetColor({1, 1, 1, 0.5f});
    text.alignment = TextAnchor::MiddleCenter;
    const UiDrawList list = UiSystem::Of(ui.world).BuildDrawList();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].text, "Go ");
    EXPECT_EQ(list.items[1].text, "now");
    // The tag replaces the red, green and blue, but the widget's alpha of 0.5 still applies.
    EXPECT_EQ(list.items[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(list.items[0].kind, UiDrawKind::Text);
    EXPECT_FLOAT_EQ(list.items[0].fontPixelSize, 20.0f);
    // Centred: the line's middle is the widget's middle.
    const float left = list.items[0].corners[0].x, right = list.items[1].corners[2].x;
    EXPECT_NEAR((left + right) * 0.5f, 640.0f, 0.5f);
    EXPECT_NEAR(right - left, text.preferredWidth(), 0.01f);

    // An outline adds four copies underneath.
    go.AddComponent<Outline>();
    // Each of the two runs is drawn five times, four outline copies and itself: 2 * 5 = 10.
    EXPECT_EQ(UiSystem::Of(ui.world).BuildDrawList().items.size(), 10u);
}
