/*
 * Exercises three independent text replacements: numbered arguments in braces, named placeholders
 * between percent signs, and the markup that becomes rich text. They share one rule, which is that
 * whatever does not match a known form exactly stays in the text unchanged. Inserted values are
 * not scanned again.
 */
#include "game/services/LocaFormat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* format;
    const char* expected;
};

class LocaFormatTest : public testing::TestWithParam<FormatCase> {};

// Two arguments are supplied: a typed name that itself looks like a placeholder, and "x".
TEST_P(LocaFormatTest, ReplacesOnlyWellFormedSuppliedPlaceholders) {
    EXPECT_EQ(FormatLocaText(GetParam().format, {"{1}", "x"}), GetParam().expected);
}

// An index may have up to nine digits, leading zeros included, so "{000000001}" is argument 1
// while ten digits stay literal. In "{{1}}" only the inner pair is replaced, giving "{x}".
INSTANTIATE_TEST_SUITE_P(Cases, LocaFormatTest,
                         testing::Values(FormatCase{"\"{0}\" failed: {1}", "\"{1}\" failed: x"},
                                         FormatCase{"{1}{1}{0}", "xx{1}"}, FormatCase{"{", "{"},
                                         FormatCase{"}{", "}{"}, FormatCase{"{x} {1}", "{x} x"},
                                         FormatCase{"{2} and {1}", "{2} and x"}, FormatCase{"{1", "{1"},
                                         FormatCase{"{{1}}", "{x}"}, FormatCase{"{-1}{ 1}{}", "{-1}{ 1}{}"},
                                         FormatCase{"{99999999999999999999}", "{99999999999999999999}"},
                                         FormatCase{"{0000000001}", "{0000000001}"},
                                         FormatCase{"{000000001}", "x"}, FormatCase{"", ""}));

TEST(LocaPlaceholderTest, ReplacesEveryOccurrenceWithoutRescanning) {
    EXPECT_EQ(ReplacePlaceholder("%COINS% + %COINS% = %MAX%", "%COINS%", "5"), "5 + 5 = %MAX%");
    EXPECT_EQ(ReplacePlaceholder("%COUNT%", "%COUNT%", "%COUNT%%COUNT%"), "%COUNT%%COUNT%");
    EXPECT_EQ(ReplacePlaceholder("%COINS", "%COINS%", "5"), "%COINS");
    // An empty placeholder leaves the text as it is.
    EXPECT_EQ(ReplacePlaceholder("abc", "", "5"), "abc");
}

struct MarkupCase {
    const char* raw;
    const char* converted;
};

class LocaMarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(LocaMarkupTest, BecomesWidgetRichText) {
    EXPECT_EQ(ConvertLocaMarkup(GetParam().raw, "2.0"), GetParam().converted);
}

// Tags and markers are case-sensitive. In "%%BREAK%%" the first sign stays, the marker becomes a
// line break and the last sign stays.
INSTANTIATE_TEST_SUITE_P(Cases, LocaMarkupTest,
                         testing::Values(MarkupCase{"a%BREAK%b[br]c", "a\nb\nc"},
                                         MarkupCase{"[b]B[/b] [i]I[/i]", "<b>B</b> <i>I</i>"},
                                         MarkupCase{"[color #00FF00 color]go[/color]",
                                                    "<color=\"#00FF00\">go</color>"},
                                         MarkupCase{"v%VERSION%", "v2.0"},
                                         MarkupCase{"[B] [color] %break% [/", "[B] [color] %break% [/"},
                                         MarkupCase{"100% [b", "100% [b"}, MarkupCase{"%%BREAK%%", "%\n%"}));

TEST(LocaMarkupTest, BreaksOnlyForTheRawText) {
    // Only the %BREAK% marker is converted here; "[br]" waits for the full markup conversion.
    EXPECT_EQ(ReplaceLocaBreaks("[b]a%BREAK%b[/b][br]"), "[b]a\nb[/b][br]");
}

} // namespace
