/*
 * Pins down how numbers and text are written, parsed, split and compared, mostly through tables of
 * input and exact expected output. Writing goes through a process-wide number format that some
 * tests change, so the fixture puts the invariant one back after each test. Parsing ignores that
 * setting, and malformed input yields the pattern unchanged or an empty optional instead of an
 * error.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {
// Restores the process-wide number format after a test that changes it.
class FormatTest : public ::testing::Test {
protected:
    void TearDown() override { SetNumberFormat(InvariantNumberFormat()); }
};
} // namespace

TEST_F(FormatTest, Placeholders) {
    EXPECT_EQ(Format("{0} of {1}", 3, 10), "3 of 10");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{0}_{1}", "base", "B"), "base_B");
    // Only the digit inside the braces is an index; the 0 before it is plain text, so 3 gives
    // Tier03bought.
    EXPECT_EQ(Format("Tier0{0}bought", 3), "Tier03bought");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 1, 5, 0), "01:05:00");
    EXPECT_EQ(Format("{0:00}", 123), "123");
    // The sign does not count towards the two digits, so -5 is padded to 05 and then gets its
    // minus.
    EXPECT_EQ(Format("{0:00}", -5), "-05");
    EXPECT_EQ(Format("{0:F3}", 60), "60.000");
    EXPECT_EQ(Format("{0:N0}", 1234567), "1,234,567");
    // D4 pads to four digits, X writes upper-case hex without padding, and x2 writes lower-case
    // hex padded to two.
    EXPECT_EQ(Format("{0:D4}|{0:X}|{1:x2}", 42, 10), "0042|2A|0a");
    // A positive width pads on the left and a negative one on the right; 7 in a width of 4 gets
    // three spaces.
    EXPECT_EQ(Format("[{0,4}][{0,-4}]", 7), "[   7][7   ]");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
    EXPECT_EQ(Format("{0}", std::string("text")), "text");
}

TEST_F(FormatTest, MalformedPlaceholdersStayAsWritten) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // A bad placeholder must not spoil its neighbours: {5} has no argument and stays, while {0} in
    // the same pattern is still filled. The long index must be refused, not wrapped round to a
    // valid one.
    const Case cases[] = {
        {"{x}", "{x}"},
        {"{5} and {0}", "{5} and a"},
        {"open {0", "open {0"},
        {"close }", "close }"},
        {"{}", "{}"},
        {"{-1}", "{-1}"},
        {"{0,}", "{0,}"},
        {"{0 :F2}", "a"}, // spaces after the index are allowed; text ignores formats
        {"{0,x}", "{0,x}"},
        {"{ 0}", "{ 0}"},
        {"{99999999999999999999}", "{99999999999999999999}"},
        {"}{", "}{"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.pattern, "a"), c.expected) << c.pattern;
    EXPECT_EQ(Format("{0} {1}"), "{0} {1}");
    EXPECT_EQ(Format("{0:D3}", 1.5f), "{0:D3}"); // D is for integers only
    // An unknown format letter leaves just its own placeholder standing; the plain {0} after it
    // still becomes 4.
    EXPECT_EQ(Format("{0:Q7} {0}", 4), "{0:Q7} 4");
}

TEST_F(FormatTest, FixedDecimalsAndSeparator) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Rounding works on the value the double really holds: 0.125 is exact and goes up to 0.13,
    // while 1.005 is stored slightly below the half and gives 1.00. A carry may add a digit, as
    // 9.9996 becomes 10.000.
    const Case cases[] = {
        {0.0, 3, "0.000"},
        {60.0, 3, "60.000"},
        {1.2345, 3, "1.234"}, // the double is just below the half
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"}, // exact halves: away from zero
        {1.005, 2, "1.00"},
        {9.9996, 3, "10.000"},
        {-0.0001, 3, "0.000"}, // no "-0.000"
        {12345678.9, 1, "12345678.9"},
        {static_cast<float>(0.1f), 3, "0.100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatF(c.value, c.decimals), c.expected) << c.value;

    // The separator reaches FormatF, the F placeholder and FormatGeneral; the invariant variant
    // must keep the point whatever is set.
    SetDecimalSeparator(",");
    EXPECT_EQ(FormatF(12.5, 3), "12,500");
    EXPECT_EQ(Format("{0:F3}", 0.0f), "0,000");
    EXPECT_EQ(FormatGeneral(1.5f), "1,5");
    EXPECT_EQ(FormatGeneralInvariant(1.5f), "1.5");
}

TEST_F(FormatTest, GeneralIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* expected;
    };
    // Small values switch to an exponent between 0.0001, still written plainly, and 1e-5, which
    // becomes 1E-05. The exponent carries a sign and at least two digits.
    const Case cases[] = {
        {1.5f, "1.5"},
        {2.0f, "2"},
        {0.1f, "0.1"},
        {-13.0f, "-13"},
        {100.0f, "100"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {123456.7f, "123456.7"},
        {1e20f, "1E+20"},
        {0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.expected) << c.value;
    EXPECT_EQ(Format("{0}", 4.0f), "4");
    EXPECT_EQ(Format("{0}", 0.1), "0.1");
    EXPECT_EQ(FormatGeneral(std::nanf("")), "NaN");
}

TEST_F(FormatTest, CustomDigitPatterns) {
    // The value is rounded before it is padded: 5.5 becomes 6, then 06.
    EXPECT_EQ(Format("{0:00}", 5.5f), "06");
    EXPECT_EQ(Format("{0:0.00}", 3.14159), "3.14");
    // A # after the point writes a digit only where one is needed, so 2.5 does not become 2.50.
    EXPECT_EQ(Format("{0:0.##}", 2.5), "2.5");
    EXPECT_EQ(Format("{0:#,##0}", 1234567), "1,234,567");
    EXPECT_EQ(Format("{0:#}", 0), "0");
}

TEST_F(FormatTest, WholeNumberParsing) {
    struct Case {
        const char* text;
        std::optional<int32_t> expected;
    };
    // Blanks around the number and one sign are allowed, but the whole rest must be ASCII digits.
    // Both ends of the 32-bit range parse, and one step past the upper end, 2147483648, is refused
    // instead of wrapping.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"  12 ", 12},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"--1", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryParseInt(c.text), c.expected) << '"' << c.text << '"';
        // ParseInt turns every refused text into 0, so a caller who must tell bad input from a
        // real 0 needs TryParseInt.
        EXPECT_EQ(ParseInt(c.text), c.expected.value_or(0)) << '"' << c.text << '"';
    }
    EXPECT_EQ(TryParseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TryParseInt64("9223372036854775808"), std::nullopt);
}

TEST_F(FormatTest, FloatParsingIsInvariant) {
    EXPECT_EQ(TryParseFloat("1.5"), 1.5f);
    EXPECT_EQ(TryParseFloat(" -2e3 "), -2000.0f);
    EXPECT_EQ(TryParseFloat("+.5"), 0.5f);
    EXPECT_EQ(TryParseFloat("Infinity"), std::numeric_limits<float>::infinity());
    // With a comma set for output, "1,5" must still fail and "1.5" still parse, so stored numbers
    // read alike under every setting.
    SetDecimalSeparator(",");
    EXPECT_EQ(TryParseFloat("1,5"), std::nullopt);
    EXPECT_EQ(TryParseFloat("1.5"), 1.5f);
    // 1e99 does not fit a float and is refused, not turned into infinity; infinity is accepted as
    // the full word, not as inf.
    for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "1e99", "--1", "+-1", "0x1p3"})
        EXPECT_EQ(TryParseFloat(bad), std::nullopt) << bad;
}

TEST_F(FormatTest, SplitKeepsOrDropsEmptyPieces) {
    using V = std::vector<std::string>;
    // Three separators make four pieces, the last one empty because the text ends in a separator.
    EXPECT_EQ(Split("a||b|", '|', SplitMode::KeepEmpty), (V{"a", "", "b", ""}));
    EXPECT_EQ(Split("a||b|", '|', SplitMode::DropEmpty), (V{"a", "b"}));
    // Empty text still counts as one empty piece when empties are kept, and as no piece at all
    // when they are dropped.
    EXPECT_EQ(Split("", '|', SplitMode::KeepEmpty), (V{""}));
    EXPECT_EQ(Split("", '|', SplitMode::DropEmpty), V{});
    EXPECT_EQ(Split("1;;2", ";", SplitMode::KeepEmpty), (V{"1", "", "2"}));
    EXPECT_EQ(Split("a--b", "--", SplitMode::KeepEmpty), (V{"a", "b"}));
    EXPECT_EQ(Join({"a", "", "b"}, "|"), "a||b");
}

TEST_F(FormatTest, TextHelpers) {
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(ReplaceAll("%C% and %C%", "%C%", "5"), "5 and 5");
    // Replaced text is not searched again; otherwise turning a into aa would never end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_TRUE(EqualsIgnoreCase("Meadow", "mEADOW"));
    EXPECT_FALSE(EqualsIgnoreCase("Meadow", "Meadows"));
    EXPECT_TRUE(StartsWithIgnoreCase("Meadow_1", "meadow_"));
    EXPECT_LT(CompareOrdinal("B", "a"), 0); // ordinal: upper case sorts first
    EXPECT_GT(CompareIgnoreCase("B", "a"), 0);
    EXPECT_EQ(CompareIgnoreCase("abc", "ABC"), 0);
}

TEST_F(FormatTest, Utf8Checks) {
    EXPECT_TRUE(IsValidUtf8("Pferd \xC3\xBC \xE2\x82\xAC \xF0\x9F\x90\xB4"));
    // Counts code points, not bytes: sequences of 2, 3, 4 and 1 bytes make 4.
    EXPECT_EQ(CountCodePoints("\xC3\xBC\xE2\x82\xAC\xF0\x9F\x90\xB4x"), 4u);
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xE2\x82"})
        EXPECT_FALSE(IsValidUtf8(bad)) << "case";
    // The literal is split because a hex escape swallows every hex digit that follows, and b is
    // one.
    EXPECT_EQ(SanitizeUtf8("a\xFF"
                           "b"),
              "a\xEF\xBF\xBD"
              "b");
    // The invalid byte counts as one code point, between a and b, which makes 3.
    EXPECT_EQ(CountCodePoints("a\xFF"
                              "b"),
              3u);
}
