/*
 * Checks calendar dates, time spans, their text and binary forms, and the clock that hands out the
 * current time. Dates are built with At and compared mostly through their tick counts, where one
 * tick is 100 ns. The clock tests depend on call order: Now keeps one reading for the frame, and
 * advancing the clock shows there only after BeginFrame.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
// Dereferences the result unchecked, so pass only valid dates. The offset is in minutes from UTC.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int offset = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, 0, offset);
}
} // namespace

TEST(DateTime, InvariantTextRoundTrips) {
    // The cases include the first day and the last second of the supported years. They use whole
    // seconds because this text form carries no fraction.
    const DateTime cases[] = {At(1, 1, 1), At(2024, 2, 29, 23, 59, 59), At(9999, 12, 31, 23, 59, 59),
                              At(1970, 1, 1, 0, 0, 1), At(2000, 10, 5, 7, 8, 9)};
    for (const DateTime& d : cases) {
        const std::string text = d.ToInvariantString();
        const auto back = DateTime::ParseInvariant(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->Ticks(), d.Ticks()) << text;
    }
    EXPECT_EQ(At(2024, 3, 5, 14, 7, 0).ToInvariantString(), "2024-03-05 14:07:00");
    EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
    // Ticks count from the start of year 1: 719162 days of 864000000000 ticks lead up to 1970.
    EXPECT_EQ(At(1970, 1, 1).Ticks(), 621355968000000000);
}

TEST(DateTime, BadStringsDoNotParse) {
    // The parser takes one exact layout: no missing parts, outer spaces or single-digit fields,
    // and the day must exist in its month. One case opens with a non-ASCII digit; its literal is
    // split because the hex escape would otherwise swallow the digits after it.
    for (const char* bad :
         {"", "2024-03-05", "2024-03-05 14:07", "2024-03-05T14:07:00", " 2024-03-05 14:07:00",
          "2024-03-05 14:07:00 ", "2024-3-5 14:07:00", "2024-13-01 00:00:00", "2023-02-29 00:00:00",
          "1900-02-29 12:00:00", "2024-04-31 00:00:00", "2024-03-05 24:00:00", "2024-03-05 12:60:00",
          "2024-03-05 12:00:60", "0000-01-01 00:00:00", "2024-03-05 12:00:0x",
          "\xD9\xA2"
          "024-03-05 12:00:00",
          "2024-03-05 14:07:00.5", "garbage"})
        EXPECT_FALSE(DateTime::ParseInvariant(bad).has_value()) << '"' << bad << '"';
}

TEST(DateTime, LeapYearsAndCalendarParts) {
    // Century years are leap only when divisible by 400, so 2000 is and 1900 is not.
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);

    const DateTime leap = At(2024, 2, 28, 12, 0, 0).AddDays(1);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.AddDays(1).Month(), 3);
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(At(2024, 3, 5).WeekDay(), DayOfWeek::Tuesday);
    EXPECT_EQ(At(1, 1, 1).WeekDay(), DayOfWeek::Monday);
}

TEST(DateTime, MidnightAndDifferences) {
    const DateTime late = At(2023, 12, 31, 23, 59, 0);
    EXPECT_EQ(late.NextMidnight(), At(2024, 1, 1));
    EXPECT_EQ(At(2024, 1, 1).NextMidnight(), At(2024, 1, 2)); // exactly midnight: the next one
    EXPECT_EQ(late.Date(), At(2023, 12, 31));
    // A reward taken at 23:59 is due again one minute later.
    EXPECT_EQ((late.NextMidnight() - late).TotalSeconds(), 60.0);

    const TimeSpan span = At(2024, 1, 2, 1, 2, 3) - At(2024, 1, 1);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 2);
    EXPECT_EQ(span.Seconds(), 3);
    // 86400 + 3600 + 120 + 3 seconds: the total covers the whole span, while the parts above each
    // give only their own share.
    EXPECT_EQ(span.TotalSeconds(), 90123.0);
    const TimeSpan back = -span;
    // The parts of a negative span carry its sign.
    EXPECT_EQ(back.Hours(), -1);
    EXPECT_EQ(back.Duration(), span);
    EXPECT_EQ(TimeSpan::FromParts(1, 1, 0, 0).Hours(), 1); // 25 hours: hours part 1
    EXPECT_EQ(At(2024, 1, 1).AddSeconds(1.5).Millisecond(), 500);
}

TEST(DateTime, ArithmeticSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
    // The lowest 64-bit value has no positive counterpart, so negating it yields the maximum.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(At(2024, 1, 1).Add(TimeSpan::MaxValue()), DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1).Add(TimeSpan::MinValue()), DateTime::MinValue());
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue());
    // NaN has no direction to saturate towards and becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    // The magnitude here is one more than a signed 64-bit integer can hold, so formatting cannot
    // simply negate the ticks first.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

TEST(DateTime, XmlDateTimeWithFractionAndOffset) {
    // 1234567 ticks are 0.1234567 s, which fills the seven fraction digits exactly.
    const DateTime d = At(2024, 3, 5, 14, 30, 0, 60).Add(TimeSpan(1234567));
    EXPECT_EQ(d.ToXmlString(), "2024-03-05T14:30:00.1234567+01:00");
    EXPECT_EQ(At(2024, 3, 5, 9, 0, 0, -330).ToXmlString(), "2024-03-05T09:00:00.0000000-05:30");

    struct Case {
        const char* text;
        int64_t fractionTicks;
        int offset;
    };
    // A short fraction is scaled up (.5 is 5000000 ticks) and digits past the seventh are cut off.
    // The last case has no offset and takes the fallback of 45 passed to ParseXml.
    const Case good[] = {{"2024-03-05T14:30:00.1234567+01:00", 1234567, 60},
                         {"2024-03-05T14:30:00+01:00", 0, 60},
                         {"2024-03-05T14:30:00.5Z", 5000000, 0},
                         {"2024-03-05T14:30:00.123456789-02:00", 1234567, -120},
                         {"2024-03-05T14:30:00", 0, 45}};
    for (const Case& c : good) {
        const auto parsed = DateTime::ParseXml(c.text, 45);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        // Ticks hold the local clock time, so they match a date built with offset 0 whatever
        // offset was parsed.
        EXPECT_EQ(parsed->Ticks() - At(2024, 3, 5, 14, 30, 0).Ticks(), c.fractionTicks) << c.text;
        EXPECT_EQ(parsed->UtcOffsetMinutes(), c.offset) << c.text;
    }
    for (const char* bad : {"2024-03-05 14:30:00", "2024-03-05T14:30:00.", "2024-03-05T14:30:00+1:00",
                            "2024-03-05T14:30:00+15:00", "2024-03-05T14:30:00+01:60", "2024-02-30T00:00:00",
                            "2024-03-05T14:30:00Zjunk", ""})
        EXPECT_FALSE(DateTime::ParseXml(bad).has_value()) << bad;

    // Seen from another zone it is the same instant.
    const DateTime utc = d.ToOffset(0);
    // 14:30 at +01:00 is 13:30 in UTC; converting back restores the local ticks.
    EXPECT_EQ(utc.Hour(), 13);
    EXPECT_EQ(utc.ToOffset(60).Ticks(), d.Ticks());
}

TEST(DateTime, BinaryEncodingRoundTrips) {
    const DateTime d = At(2024, 3, 5, 14, 30, 0).Add(TimeSpan(17));
    EXPECT_EQ(DateTime::FromBinary(d.ToBinary())->Ticks(), d.Ticks());
    // Values outside the tick range, below zero or past the maximum, are refused and not clamped.
    EXPECT_FALSE(DateTime::FromBinary(-1).has_value());
    EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1).has_value());
}

TEST(WallClock, VirtualClockIsCachedPerFrame) {
    WallClock clock = WallClock::Virtual(At(2024, 5, 1, 23, 59, 30, 120));
    EXPECT_TRUE(clock.IsVirtual());
    EXPECT_EQ(clock.Now(), At(2024, 5, 1, 23, 59, 30));
    clock.AdvanceSeconds(45);
    // Within the frame the reading does not move ...
    EXPECT_EQ(clock.Now(), At(2024, 5, 1, 23, 59, 30));
    // ReadNow bypasses the frame's reading: 23:59:30 plus 45 s is 00:00:15 on the next day.
    EXPECT_EQ(clock.ReadNow(), At(2024, 5, 2, 0, 0, 15));
    // ... the next frame sees the advance.
    clock.BeginFrame();
    EXPECT_EQ(clock.Now(), At(2024, 5, 2, 0, 0, 15));
    EXPECT_EQ(clock.Now().UtcOffsetMinutes(), 120);

    clock.SetVirtual(At(2030, 1, 1));
    EXPECT_EQ(clock.Now(), At(2030, 1, 1)); // a set clock shows at once
}

TEST(WallClock, RealClockReadsTheSystem) {
    WallClock clock;
    clock.BeginFrame();
    const DateTime now = clock.Now();
    EXPECT_GE(now.Year(), 2024);
    clock.Advance(TimeSpan::FromSeconds(3600)); // ignored in real mode
    // Had the hour been applied, the difference would be at least 3600 s. The 60 s bound leaves
    // room for a slow run.
    EXPECT_LT((clock.ReadNow() - now).TotalSeconds(), 60.0);
}
