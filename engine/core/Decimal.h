#pragma once
// Fixed-point decimal numbers for prices and the arithmetic of price badges: a signed 64-bit
// count of millionths (six fractional digits, about +-9.2e12). Exact for everything a price list
// holds; sums and products saturate at the ends of the range, and the checked forms answer an
// empty optional on overflow or a zero divisor, so a bad catalogue entry can hide a badge
// instead of showing nonsense.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Decimal {
public:
    static constexpr int kFractionDigits = 6;
    static constexpr int64_t kScale = 1'000'000;

    constexpr Decimal() = default;
    // Whole numbers convert implicitly: `price * 2`, `Decimal(5)`.
    constexpr Decimal(int whole) : m_units(int64_t{whole} * kScale) {}
    static constexpr Decimal FromUnits(int64_t units) {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static std::optional<Decimal> FromWhole(int64_t whole);
    // Rounded to six digits (halves to even); empty for NaN, infinities and out-of-range values.
    static std::optional<Decimal> FromDouble(double value);
    static constexpr Decimal MaxValue() { return FromUnits(INT64_MAX); }
    static constexpr Decimal MinValue() { return FromUnits(INT64_MIN); }

    // Plain decimal text: optional sign, digits, optionally `separator` and more digits (digits
    // beyond the sixth round half to even). Surrounding ASCII spaces allowed; nothing else.
    static std::optional<Decimal> Parse(std::string_view text, char separator = '.');

    constexpr int64_t Units() const { return m_units; }
    double ToDouble() const { return static_cast<double>(m_units) / kScale; }
    bool IsZero() const { return m_units == 0; }

    // Whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    int64_t RoundToWhole() const;
    // Rounded to `decimals` (0..6) fractional digits, halves to even.
    Decimal Round(int decimals) const;

    // Shortest text: trailing fractional zeros dropped ("12.5", "3"), with the given separator.
    std::string ToString(std::string_view separator) const;
    // The same with the device's decimal separator.
    std::string ToString() const;
    std::string ToInvariantString() const { return ToString("."); }
    // Exactly `decimals` (0..6) fractional digits, halves to even, device separator.
    std::string ToFixed(int decimals) const;

    Decimal operator+(Decimal other) const;
    Decimal operator-(Decimal other) const;
    Decimal operator-() const { return m_units == INT64_MIN ? MaxValue() : FromUnits(-m_units); }
    Decimal operator*(int64_t factor) const;
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    constexpr auto operator<=>(const Decimal&) const = default;

    // Checked arithmetic; results round half to even at the sixth digit.
    static std::optional<Decimal> Add(Decimal a, Decimal b);
    static std::optional<Decimal> Subtract(Decimal a, Decimal b);
    static std::optional<Decimal> Multiply(Decimal a, Decimal b);
    static std::optional<Decimal> Divide(Decimal a, Decimal b);

private:
    int64_t m_units = 0;
};

inline Decimal operator*(int64_t factor, Decimal d) {
    return d * factor;
}

} // namespace engine
