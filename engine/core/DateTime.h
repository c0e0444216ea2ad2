#pragma once
// Wall-clock dates and durations. `DateTime` is a local date-time in 100 ns ticks since
// 0001-01-01 00:00 together with the UTC offset it was read with; `TimeSpan` is a signed number
// of ticks. Both are plain values. Arithmetic saturates at the ends of the range instead of
// failing, and parsing answers an empty optional for anything it does not accept.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_ticks(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick, saturated; NaN gives zero.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    static TimeSpan FromParts(int days, int hours, int minutes, int seconds);

    constexpr int64_t Ticks() const { return m_ticks; }
    // Whole parts, each taking the sign of the span (truncated towards zero).
    constexpr int Days() const { return static_cast<int>(m_ticks / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(m_ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_ticks / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(m_ticks / kTicksPerMillisecond % 1000); }
    double TotalSeconds() const { return static_cast<double>(m_ticks) / kTicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(m_ticks) / kTicksPerMinute; }
    double TotalHours() const { return static_cast<double>(m_ticks) / kTicksPerHour; }
    double TotalDays() const { return static_cast<double>(m_ticks) / kTicksPerDay; }
    // Absolute value (MinValue gives MaxValue).
    TimeSpan Duration() const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", for logs.
    std::string ToString() const;

private:
    int64_t m_ticks = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Ticks are clamped into the valid range.
    constexpr explicit DateTime(int64_t ticks, int utcOffsetMinutes = 0)
        : m_ticks(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)),
          m_offsetMinutes(utcOffsetMinutes) {}

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    // Empty when a part is out of range (month 13, 30 February, hour 24 ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0, int utcOffsetMinutes = 0);
    // Seconds since 1970-01-01 00:00 UTC, shown in the zone `utcOffsetMinutes` east of UTC.
    static DateTime FromUnixSeconds(int64_t seconds, int utcOffsetMinutes = 0);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month); // 0 for a month outside 1..12

    constexpr int64_t Ticks() const { return m_ticks; }
    constexpr int UtcOffsetMinutes() const { return m_offsetMinutes; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_ticks / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_ticks / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_ticks / kTicksPerMillisecond % 1000); }
    DayOfWeek WeekDay() const;
    int DayOfYear() const;
    // Midnight at the start of this date, and the time since then.
    DateTime Date() const { return DateTime(m_ticks - m_ticks % kTicksPerDay, m_offsetMinutes); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % kTicksPerDay); }
    // The start of the next day (today's date at 00:00 plus one day).
    DateTime NextMidnight() const { return Date().AddDays(1); }

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    // The same instant seen in another zone.
    DateTime ToOffset(int utcOffsetMinutes) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    // Difference of the local readings (offsets ignored, as for two readings of one clock).
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(m_ticks - other.m_ticks); }
    // Local readings are compared; the offset does not take part.
    bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    auto operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

    // "yyyy-MM-dd HH:mm:ss" with ASCII digits, 24-hour clock. Parsing takes exactly that shape
    // (no surrounding spaces) and stamps the result with `utcOffsetMinutes`.
    std::string ToInvariantString() const;
    static std::optional<DateTime> ParseInvariant(std::string_view text, int utcOffsetMinutes = 0);

    // XML Schema dateTime: "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm" (all seven fraction digits). Parsing
    // accepts 0 to 7+ fraction digits (beyond 7 are dropped), "Z", "+hh:mm"/"-hh:mm" or no zone
    // (then `defaultOffsetMinutes`); the reading is kept as written, with its offset.
    std::string ToXmlString() const;
    static std::optional<DateTime> ParseXml(std::string_view text, int defaultOffsetMinutes = 0);

    // A signed 64-bit number for storage: the local ticks.
    int64_t ToBinary() const { return m_ticks; }
    static std::optional<DateTime> FromBinary(int64_t value, int utcOffsetMinutes = 0);

private:
    int64_t m_ticks = 0;
    int m_offsetMinutes = 0;
};

// The device's date and time for gameplay (daily rewards, timers, offers). Real mode reads the
// system clock in the local zone; virtual mode (headless runs and tests) shows a time that only
// moves when told to. Gameplay reads `Now()`, which is refreshed once per frame by the world
// through `BeginFrame()` so that every component of a frame sees the same instant. Owned by
// the world (one per running game).
class WallClock {
public:
    WallClock() = default; // real

    static WallClock Virtual(const DateTime& start);

    bool IsVirtual() const { return m_virtual; }
    // Switches to virtual mode at `now` (its offset becomes the clock's offset) and refreshes the
    // frame reading at once, so a scenario's `clock` command is visible immediately.
    void SetVirtual(const DateTime& now);
    void SetReal();
    // Virtual mode only; real mode ignores it.
    void Advance(TimeSpan span);
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }
    void SetUtcOffsetMinutes(int minutes);

    // Takes this frame's reading.
    void BeginFrame();
    // This frame's reading (taken on first use when no frame has begun yet).
    DateTime Now();
    // A fresh reading, bypassing the frame cache.
    DateTime ReadNow() const;
    int UtcOffsetMinutes() const { return ReadNow().UtcOffsetMinutes(); }

    // The system's local time, whatever the mode.
    static DateTime SystemNow();

private:
    bool m_virtual = false;
    DateTime m_virtualNow;
    std::optional<DateTime> m_frameNow;
};

} // namespace engine
