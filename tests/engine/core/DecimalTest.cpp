/*
 * Checks a fixed-point decimal that stores whole millionths in a 64-bit integer: parsing,
 * formatting, arithmetic and rounding. Text goes in through Parse or the helper D, and results are
 * compared as units, text or other decimals. The number format is shared global state, so the test
 * that changes it also puts it back.
 */
#include "engine/core/Decimal.h"

#include "engine/core/Format.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Only for valid text: a failed parse would be dereferenced unchecked.
Decimal D(const char* text) {
    return *Decimal::Parse(text);
}
} // namespace

TEST(Decimal, ParseAndFormat) {
    struct Case {
        const char* text;
        int64_t units;
        const char* shown;
    };
    // "1.99" is 1990000 units. Digits past the sixth round half to even: 0.5 units becomes 0 and
    // 1.5 units becomes 2.
    const Case cases[] = {{"0", 0, "0"},
                          {"1.99", 1990000, "1.99"},
                          {"-0.5", -500000, "-0.5"},
                          {"+12", 12000000, "12"},
                          {" 3.10 ", 3100000, "3.1"},
                          {"0.0000005", 0, "0"},
                          {"0.0000015", 2, "0.000002"},
                          {".5", 500000, "0.5"},
                          {"7.", 7000000, "7"}};
    for (const Case& c : cases) {
        const auto d = Decimal::Parse(c.text);
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->Units(), c.units) << c.text;
        EXPECT_EQ(d->ToInvariantString(), c.shown) << c.text;
    }
    for (const char* bad : {"", ".", "-", "1,5", "1.2.3", "abc", "1e3", "99999999999999999999"})
        EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
    EXPECT_EQ(Decimal::Parse("1,5", ',')->Units(), 1500000);

    SetDecimalSeparator(",");
    EXPECT_EQ(D("4.25").ToString(), "4,25");
    EXPECT_EQ(D("4.255").ToFixed(2), "4,26");
    // Restores the point as separator; otherwise the comma would leak into later tests in this
    // process.
    SetNumberFormat(InvariantNumberFormat());
    EXPECT_EQ(D("4.245").ToFixed(2), "4.24"); // half to even
}

TEST(Decimal, ArithmeticAndRounding) {
    EXPECT_EQ(D("1.99") + D("0.01"), Decimal(2));
    EXPECT_EQ(D("1.99") * 3, D("5.97"));
    EXPECT_EQ(2 * D("0.5"), Decimal(1));
    EXPECT_LT(D("0.99"), 1);
    EXPECT_EQ(Decimal::Multiply(D("1.5"), D("2.5")), D("3.75"));
    EXPECT_EQ(Decimal::Divide(Decimal(1), Decimal(3)), D("0.333333"));
    EXPECT_EQ(Decimal::Divide(Decimal(2), Decimal(3)), D("0.666667"));
    // Multiply and Divide report failure with an empty result, whereas the + operator below
    // saturates at the maximum.
    EXPECT_FALSE(Decimal::Divide(Decimal(1), Decimal(0)).has_value());
    EXPECT_FALSE(Decimal::Multiply(Decimal::MaxValue(), Decimal(2)).has_value());
    EXPECT_EQ(Decimal::MaxValue() + Decimal(1), Decimal::MaxValue());

    struct Case {
        const char* text;
        int64_t whole;
    };
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2; one millionth above the
    // half is enough to reach 3.
    const Case halves[] = {{"0.5", 0},   {"1.5", 2},      {"2.5", 2},
                           {"-2.5", -2}, {"2.500001", 3}, {"33.333333", 33}};
    for (const Case& c : halves)
        EXPECT_EQ(D(c.text).RoundToWhole(), c.whole) << c.text;
}
