/*
 * Does calendar arithmetic on counts of 100-nanosecond ticks and supplies a clock that holds one
 * reading per frame. A DateTime holds the local reading as ticks since 0001-01-01, plus the UTC
 * offset that reading belongs to. Dates become day counts through DaysFromCivil and come back
 * through CivilFromDays, and the text readers end in FromParts, which refuses impossible dates.
 * WallClock takes its time from the system or from a virtual value that moves only when told to.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace engine {

namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil, with the same March-based year. Day 0 gives era 4, doe 135080, yoe
// 369 and doy 306, then mp 10, which is January 1; January and February add the year back, giving
// 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down to the
    // right era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b tells which
    // end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// NaN becomes zero. The range is checked before the cast, because converting an out-of-range
// double to an integer is undefined.
TimeSpan FromDoubleTicks(double ticks) {
    if (std::isnan(ticks)) return TimeSpan::Zero();
    const double rounded = std::round(ticks);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (rounded >= 9223372036854775807.0) return TimeSpan::MaxValue();
    if (rounded <= -9223372036854775807.0) return TimeSpan::MinValue();
    return TimeSpan(static_cast<int64_t>(rounded));
}

// Writes the magnitude only, so callers add any sign themselves. Width is a minimum: 7 at width 2
// gives 07, while 123 stays 123.
void AppendDigits(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// Reads exactly `width` ASCII digits at text[pos].
bool ReadDigits(std::string_view text, size_t& pos, int width, int& value) {
    // pos moves only on success, but value may hold a partial number after a failure. Signs and
    // spaces are refused.
    if (pos + static_cast<size_t>(width) > text.size()) return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<size_t>(width);
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// "yyyy-MM-dd" then `separator` then "HH:mm:ss".
std::optional<DateTime> ReadDateAndTime(std::string_view text, size_t& pos, char separator, int offset) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, separator) ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
        return std::nullopt;
    // The digits alone would allow 2023-02-30; FromParts turns it down. pos is left after the
    // seconds for the caller to go on from.
    return DateTime::FromParts(year, month, day, hour, minute, second, 0, offset);
}

} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromDoubleTicks(seconds * kTicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromDoubleTicks(minutes * kTicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromDoubleTicks(hours * kTicksPerHour);
}
TimeSpan TimeSpan::FromDays(double days) {
    return FromDoubleTicks(days * kTicksPerDay);
}

TimeSpan TimeSpan::FromParts(int days, int hours, int minutes, int seconds) {
    return TimeSpan(days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                    seconds * kTicksPerSecond);
}

TimeSpan TimeSpan::Duration() const {
    // INT64_MIN has no positive counterpart, so its magnitude saturates one tick short.
    if (m_ticks == INT64_MIN) return MaxValue();
    return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(SaturatingAdd(m_ticks, other.m_ticks));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t r = 0;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &r))
        return other.m_ticks < 0 ? MaxValue() : MinValue();
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-() const {
    return m_ticks == INT64_MIN ? MaxValue() : TimeSpan(-m_ticks);
}

std::string TimeSpan::ToString() const {
    std::string out;
    // Work on the magnitude as unsigned so MinValue prints too.
    const bool negative = m_ticks < 0;
    // Unsigned subtraction from zero wraps to the exact magnitude, even for INT64_MIN.
    const uint64_t magnitude =
        negative ? 0u - static_cast<uint64_t>(m_ticks) : static_cast<uint64_t>(m_ticks);
    if (negative) out += '-';
    const uint64_t days = magnitude / kTicksPerDay;
    // Days and fraction appear only when they are not zero: minus 90 minutes prints -01:30:00, and
    // one day, two hours and half a second prints 1.02:00:00.5000000.
    if (days > 0) out += std::to_string(days) + ".";
    const auto rest = static_cast<int64_t>(magnitude % kTicksPerDay);
    AppendDigits(out, rest / kTicksPerHour, 2);
    out += ':';
    AppendDigits(out, rest / kTicksPerMinute % 60, 2);
    out += ':';
    AppendDigits(out, rest / kTicksPerSecond % 60, 2);
    if (rest % kTicksPerSecond != 0) {
        out += '.';
        AppendDigits(out, rest % kTicksPerSecond, 7);
    }
    return out;
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also guards the table index; the 0 makes a day check against it fail for days from 1 up.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, int utcOffsetMinutes) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    // The fields are the local reading, so the offset is stored beside them and not added.
    // 0001-01-01 comes out as day 0.
    const int64_t days = DaysFromCivil(year, month, day) + kDaysToUnixEpoch;
    return DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                        second * kTicksPerSecond + millisecond * kTicksPerMillisecond,
                    utcOffsetMinutes);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, int utcOffsetMinutes) {
    const int64_t epoch = kDaysToUnixEpoch * kTicksPerDay;
    // Ticks hold local time, so the offset is added here: second 0 at offset 60 reads 1970-01-01
    // 01:00.
    const int64_t local = seconds + int64_t{utcOffsetMinutes} * 60;
    // Beyond the representable years the constructor clamps.
    const int64_t limit = (kMaxTicks - epoch) / kTicksPerSecond + 1;
    // Both ends are tested before the multiplication below, which could overflow for far-off
    // seconds.
    if (local > limit) return DateTime(kMaxTicks, utcOffsetMinutes);
    if (local < -epoch / kTicksPerSecond) return DateTime(0, utcOffsetMinutes);
    return DateTime(epoch + local * kTicksPerSecond, utcOffsetMinutes);
}

int DateTime::Year() const {
    return CivilFromDays(m_ticks / kTicksPerDay - kDaysToUnixEpoch).year;
}
int DateTime::Month() const {
    return CivilFromDays(m_ticks / kTicksPerDay - kDaysToUnixEpoch).month;
}
int DateTime::Day() const {
    return CivilFromDays(m_ticks / kTicksPerDay - kDaysToUnixEpoch).day;
}

// Day 0 gives 1, so DayOfWeek has to number Monday 1 and Sunday 0. 1970-01-01 is day 719162, and
// 719163 % 7 is 4, a Thursday.
DayOfWeek DateTime::WeekDay() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((m_ticks / kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const int64_t days = m_ticks / kTicksPerDay;
    // January 1 is day 1; March 1 is day 60, or 61 in a leap year.
    return static_cast<int>(days - (DaysFromCivil(Year(), 1, 1) + kDaysToUnixEpoch)) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
    return DateTime(SaturatingAdd(m_ticks, span.Ticks()), m_offsetMinutes);
}

DateTime DateTime::ToOffset(int utcOffsetMinutes) const {
    // Keeps the instant and changes the reading: 12:00 at offset 60 moved to offset -300 shifts by
    // -360 minutes to 06:00.
    const int64_t shift = (int64_t{utcOffsetMinutes} - m_offsetMinutes) * kTicksPerMinute;
    return DateTime(SaturatingAdd(m_ticks, shift), utcOffsetMinutes);
}

std::string DateTime::ToInvariantString() const {
    std::string out;
    // The four-digit year makes this exactly 19 characters; ToXmlString relies on the space being
    // at index 10. Fraction and offset are left out.
    out.reserve(19);
    AppendDigits(out, Year(), 4);
    out += '-';
    AppendDigits(out, Month(), 2);
    out += '-';
    AppendDigits(out, Day(), 2);
    out += ' ';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    return out;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text, int utcOffsetMinutes) {
    size_t pos = 0;
    const auto result = ReadDateAndTime(text, pos, ' ', utcOffsetMinutes);
    // The whole text must be used up, so trailing characters make the parse fail.
    if (!result || pos != text.size()) return std::nullopt;
    return result;
}

std::string DateTime::ToXmlString() const {
    std::string out = ToInvariantString();
    out[10] = 'T';
    out += '.';
    AppendDigits(out, m_ticks % kTicksPerSecond, 7);
    // The sign is written apart from the digits: offset -90 gives -01:30, and 0 gives +00:00.
    out += m_offsetMinutes < 0 ? '-' : '+';
    const int magnitude = m_offsetMinutes < 0 ? -m_offsetMinutes : m_offsetMinutes;
    AppendDigits(out, magnitude / 60, 2);
    out += ':';
    AppendDigits(out, magnitude % 60, 2);
    return out;
}

std::optional<DateTime> DateTime::ParseXml(std::string_view text, int defaultOffsetMinutes) {
    size_t pos = 0;
    auto result = ReadDateAndTime(text, pos, 'T', defaultOffsetMinutes);
    if (!result) return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const size_t start = pos;
        int64_t scale = kTicksPerSecond;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Each digit is worth a tenth of the one before, so .5 adds 5,000,000 ticks. Digits
            // past the seventh are below one tick: they are read but dropped.
            if (scale > 1) {
                scale /= 10;
                fraction += (text[pos] - '0') * scale;
            }
            ++pos;
        }
        // A point must be followed by at least one digit.
        if (pos == start) return std::nullopt;
    }
    // Stays in force when the text names no zone.
    int offset = defaultOffsetMinutes;
    if (pos < text.size()) {
        if (text[pos] == 'Z') {
            offset = 0;
            ++pos;
        } else if (text[pos] == '+' || text[pos] == '-') {
            const bool negative = text[pos] == '-';
            ++pos;
            int hours = 0, minutes = 0;
            // Offsets beyond 14:00 either way are refused.
            if (!ReadDigits(text, pos, 2, hours) || !Expect(text, pos, ':') ||
                !ReadDigits(text, pos, 2, minutes) || minutes > 59 || hours * 60 + minutes > 14 * 60)
                return std::nullopt;
            offset = (negative ? -1 : 1) * (hours * 60 + minutes);
        }
    }
    if (pos != text.size()) return std::nullopt;
    // The zone relabels the reading without moving it: 12:00:00-05:00 stays 12:00 with offset
    // -300.
    return DateTime(result->Ticks() + fraction, offset);
}

std::optional<DateTime> DateTime::FromBinary(int64_t value, int utcOffsetMinutes) {
    // Out-of-range ticks are refused here, not clamped.
    if (value < 0 || value > kMaxTicks) return std::nullopt;
    return DateTime(value, utcOffsetMinutes);
}

WallClock WallClock::Virtual(const DateTime& start) {
    WallClock clock;
    clock.SetVirtual(start);
    return clock;
}

void WallClock::SetVirtual(const DateTime& now) {
    m_virtual = true;
    m_virtualNow = now;
    // The frame's reading is replaced as well, so Now shows the new time without waiting for
    // BeginFrame.
    m_frameNow = now;
}

void WallClock::SetReal() {
    m_virtual = false;
    // Dropping the stored reading makes the next Now ask the system clock.
    m_frameNow.reset();
}

void WallClock::Advance(TimeSpan span) {
    if (!m_virtual) return;
    // m_frameNow is left alone, so the frame stays consistent: after a start at 10:00:00 and an
    // advance of 5 seconds, Now still gives 10:00:00 until BeginFrame makes it 10:00:05.
    m_virtualNow = m_virtualNow + span;
}

void WallClock::SetUtcOffsetMinutes(int minutes) {
    // A real clock takes its offset from the system, so the call has no effect on it.
    if (!m_virtual) return;
    // The local reading stays; only the zone it is said to be in changes.
    m_virtualNow = DateTime(m_virtualNow.Ticks(), minutes);
    if (m_frameNow) m_frameNow = DateTime(m_frameNow->Ticks(), minutes);
}

void WallClock::BeginFrame() {
    m_frameNow = ReadNow();
}

DateTime WallClock::Now() {
    // Before any BeginFrame the first call takes the reading, and later calls repeat it until it
    // is replaced.
    if (!m_frameNow) m_frameNow = ReadNow();
    return *m_frameNow;
}

DateTime WallClock::ReadNow() const {
    return m_virtual ? m_virtualNow : SystemNow();
}

DateTime WallClock::SystemNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    const time_t seconds = now.tv_sec;
    // Without a local zone the time is given as UTC.
    if (localtime_r(&seconds, &local) == nullptr) return DateTime::FromUnixSeconds(now.tv_sec, 0);
    // Whole minutes go into the offset and the leftover seconds are added to the time below: 1172
    // seconds gives offset 19 and 32 extra seconds. Nanoseconds divided by 100 are ticks.
    const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    // Zones with a seconds part (historical ones) keep the exact local reading.
    return DateTime::FromUnixSeconds(now.tv_sec + local.tm_gmtoff % 60, offsetMinutes)
        .Add(TimeSpan(now.tv_nsec / 100));
}

} // namespace engine
