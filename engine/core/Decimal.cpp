/*
 * Computes on counts of millionths by widening to 128 bits, rounding there and narrowing to 64
 * bits last. The narrowing helper sets the overflow behaviour: Saturate clamps for the operators
 * and Round, while FromWide answers empty for the checked functions, FromWhole and Parse. Integer
 * rounding goes through DivideHalfEven; FromDouble rounds in floating point instead. Text is built
 * from an unsigned magnitude with the sign put in front.
 */
#include "engine/core/Decimal.h"

#include "engine/core/Format.h"

#include <cmath>

namespace engine {

namespace {

__extension__ using Int128 = __int128;

// a / b rounded half to even; b != 0.
Int128 DivideHalfEven(Int128 a, Int128 b) {
    // The remainder correction and the tie test below need a positive divisor, so the sign moves
    // to the dividend.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    Int128 q = a / b;
    Int128 r = a % b;
    // Division truncates towards zero: -5 / 2 gives q = -2, r = -1, corrected to q = -3, r = 1.
    // That is a tie with q odd, so the result is -2.
    if (r < 0) { // floor division
        --q;
        r += b;
    }
    const Int128 twice = r * 2;
    if (twice > b || (twice == b && (q % 2 != 0))) ++q;
    return q;
}

std::optional<Decimal> FromWide(Int128 units) {
    if (units > INT64_MAX || units < INT64_MIN) return std::nullopt;
    return Decimal::FromUnits(static_cast<int64_t>(units));
}

Decimal Saturate(Int128 units) {
    if (units > INT64_MAX) return Decimal::MaxValue();
    if (units < INT64_MIN) return Decimal::MinValue();
    return Decimal::FromUnits(static_cast<int64_t>(units));
}

int64_t Pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::optional<Decimal> Decimal::FromWhole(int64_t whole) {
    return FromWide(Int128{whole} * kScale);
}

std::optional<Decimal> Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double units = std::nearbyint(value * kScale);
    // INT64_MAX has no exact double and this literal becomes 2^63, so >= is needed to keep the
    // cast in range.
    if (units >= 9223372036854775807.0 || units <= -9223372036854775807.0) return std::nullopt;
    return FromUnits(static_cast<int64_t>(units));
}

std::optional<Decimal> Decimal::Parse(std::string_view text, char separator) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    Int128 whole = 0;
    Int128 fraction = 0; // in units of 10^-digits
    int digits = 0;
    bool anyDigit = false;
    bool afterSeparator = false;
    for (char c : text) {
        if (c == separator && !afterSeparator) {
            afterSeparator = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        if (!afterSeparator) {
            whole = whole * 10 + (c - '0');
            // Checking after each digit keeps the 128-bit accumulator from overflowing on long
            // input.
            if (whole > INT64_MAX) return std::nullopt;
        } else if (digits < 30) {
            // Digits past the thirtieth are still validated but not stored, which keeps the
            // fraction within 128 bits.
            fraction = fraction * 10 + (c - '0');
            ++digits;
        }
    }
    if (!anyDigit) return std::nullopt;
    Int128 units = whole * kScale;
    if (digits <= kFractionDigits) {
        units += fraction * Pow10(kFractionDigits - digits);
    } else {
        Int128 divisor = 1;
        for (int i = kFractionDigits; i < digits; ++i)
            divisor *= 10;
        // Rounding may carry into the whole part: "0.9999995" gives 9999995 / 10, a tie that goes
        // to 1000000 units, exactly 1.
        units += DivideHalfEven(fraction, divisor);
    }
    return FromWide(negative ? -units : units);
}

int64_t Decimal::RoundToWhole() const {
    return static_cast<int64_t>(DivideHalfEven(m_units, kScale));
}

Decimal Decimal::Round(int decimals) const {
    if (decimals >= kFractionDigits) return *this;
    // Two decimals give a step of 10000, so 1.125 is 112.5 steps and rounds to 112, or 1.12. Near
    // the ends of the range rounding can overshoot, hence Saturate.
    const int64_t step = Pow10(kFractionDigits - (decimals < 0 ? 0 : decimals));
    return Saturate(DivideHalfEven(m_units, step) * step);
}

std::string Decimal::ToString(std::string_view separator) const {
    const bool negative = m_units < 0;
    // Negating as unsigned is well defined even for INT64_MIN, whose magnitude does not fit in
    // int64_t.
    const uint64_t magnitude =
        negative ? 0u - static_cast<uint64_t>(m_units) : static_cast<uint64_t>(m_units);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / kScale);
    std::string fraction = std::to_string(magnitude % kScale);
    // Leading zeros must be restored: 1.05 leaves 50000, padded to "050000" and then trimmed to
    // "05".
    fraction.insert(0, kFractionDigits - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) {
        out += separator;
        out += fraction;
    }
    return out;
}

std::string Decimal::ToString() const {
    return ToString(CurrentNumberFormat().decimalSeparator);
}

std::string Decimal::ToFixed(int decimals) const {
    decimals = decimals < 0 ? 0 : (decimals > kFractionDigits ? kFractionDigits : decimals);
    // Rounding before splitting lets carries reach the whole part (1.999 at two decimals prints
    // 2.00), and taking the sign afterwards prints -0.001 as 0.00.
    const Decimal rounded = Round(decimals);
    const bool negative = rounded.m_units < 0;
    const uint64_t magnitude =
        negative ? 0u - static_cast<uint64_t>(rounded.m_units) : static_cast<uint64_t>(rounded.m_units);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / kScale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % kScale);
        fraction.insert(0, kFractionDigits - fraction.size(), '0');
        out += CurrentNumberFormat().decimalSeparator;
        out += fraction.substr(0, static_cast<size_t>(decimals));
    }
    return out;
}

Decimal Decimal::operator+(Decimal other) const {
    return Saturate(Int128{m_units} + other.m_units);
}
Decimal Decimal::operator-(Decimal other) const {
    return Saturate(Int128{m_units} - other.m_units);
}
Decimal Decimal::operator*(int64_t factor) const {
    return Saturate(Int128{m_units} * factor);
}

std::optional<Decimal> Decimal::Add(Decimal a, Decimal b) {
    return FromWide(Int128{a.m_units} + b.m_units);
}
std::optional<Decimal> Decimal::Subtract(Decimal a, Decimal b) {
    return FromWide(Int128{a.m_units} - b.m_units);
}

std::optional<Decimal> Decimal::Multiply(Decimal a, Decimal b) {
    // |a * b| < 2^126, so the product itself cannot overflow 128 bits.
    return FromWide(DivideHalfEven(Int128{a.m_units} * b.m_units, kScale));
}

std::optional<Decimal> Decimal::Divide(Decimal a, Decimal b) {
    if (b.m_units == 0) return std::nullopt;
    // Scaling the dividend first keeps six digits: 1 / 3 is 10^12 / 3000000, or 333333 units.
    return FromWide(DivideHalfEven(Int128{a.m_units} * kScale, b.m_units));
}

} // namespace engine
