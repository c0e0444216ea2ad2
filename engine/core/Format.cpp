/*
 * Turns numbers, bools and text into strings and back, and splits, trims, compares and checks
 * text. FormatArgs scans a pattern and hands the placeholders it can parse to FormatArg::AppendTo,
 * which picks either shortest round-trip text or the Digits path: expand to decimal digits, round,
 * then join with separators. Separators come from one process-wide NumberFormat, which the
 * invariant variants bypass with a default-built one. The TryParse functions trim first, ignore
 * that format and report failure as an empty optional. The UTF-8 checks share one strict sequence
 * test, while NextCodepoint decodes on its own.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Built on first use, so text can be formatted even while other globals are being initialised.
// Nothing here locks it, so a change must not overlap with formatting on another thread.
NumberFormat& MutableNumberFormat() {
    static NumberFormat format;
    return format;
}

// A number as decimal digit strings, so integers and floats share the fixed/grouped/custom paths.
struct Digits {
    bool negative = false;
    std::string whole = "0"; // no leading zeros except a lone "0"
    std::string fraction;    // exact; may be longer than wanted before rounding
};

Digits FromUnsigned(uint64_t value, bool negative) {
    Digits d;
    d.negative = negative;
    d.whole = std::to_string(value);
    return d;
}

Digits FromSigned(int64_t value) {
    // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 9223372036854775808
    // does not fit in int64_t.
    const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FromUnsigned(magnitude, value < 0);
}

// Exact decimal expansion of a finite double (every double has a finite one, at most 1074
// fractional digits).
Digits FromDouble(double value) {
    Digits d;
    d.negative = std::signbit(value);
    // The largest double has 309 whole digits; with the dot and 1074 fractional digits that makes
    // 1384 characters, which fits.
    char buffer[1500];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::fixed, 1074);
    const std::string_view text(buffer,
                                result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer) : 0);
    const size_t dot = text.find('.');
    d.whole = std::string(text.substr(0, dot));
    if (d.whole.empty()) d.whole = "0";
    if (dot != std::string_view::npos) {
        std::string_view fraction = text.substr(dot + 1);
        // The text is padded to 1074 places. Trimming leaves "5" for 0.5 and nothing for 2.0;
        // RoundTo puts back the zeros a format asks for.
        while (!fraction.empty() && fraction.back() == '0')
            fraction.remove_suffix(1);
        d.fraction = std::string(fraction);
    }
    return d;
}

// Rounds (halves away from zero) or pads the fraction to exactly `decimals` digits.
void RoundTo(Digits& d, size_t decimals) {
    if (d.fraction.size() <= decimals) {
        d.fraction.append(decimals - d.fraction.size(), '0');
        return;
    }
    // One digit decides, because the fraction is exact: 5 or more means at least half. The sign is
    // kept apart, so raising the magnitude moves halves away from zero.
    const bool up = d.fraction[decimals] >= '5';
    d.fraction.resize(decimals);
    if (!up) return;
    // Whole and fraction are joined so a carry can cross the decimal point. 9.996 to two decimals
    // starts as "999", becomes "000", gains a leading '1' and splits back into "10" and "00".
    std::string all = d.whole + d.fraction;
    size_t i = all.size();
    while (i > 0) {
        --i;
        if (all[i] == '9') {
            all[i] = '0';
        } else {
            ++all[i];
            break;
        }
        if (i == 0) all.insert(all.begin(), '1');
    }
    d.whole = all.substr(0, all.size() - decimals);
    d.fraction = all.substr(all.size() - decimals);
}

bool IsZero(const Digits& d) {
    return d.whole.find_first_not_of('0') == std::string::npos &&
           d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& whole, const std::string& separator) {
    std::string out;
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        // n - i digits are still to come, so a separator goes wherever a multiple of three
        // remains: "1234567" breaks before '2' and '5'. The i > 0 test keeps "123" from starting
        // with one.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += whole[i];
    }
    return out;
}

std::string Compose(const Digits& d, bool group, const NumberFormat& nf) {
    std::string out;
    // Tested on the rounded digits, so -0.004 at two decimals prints "0.00" without a minus.
    if (d.negative && !IsZero(d)) out += '-';
    out += group ? Grouped(d.whole, nf.groupSeparator) : d.whole;
    if (!d.fraction.empty()) {
        out += nf.decimalSeparator;
        out += d.fraction;
    }
    return out;
}

// Precision digits after a standard format letter: "" -> fallback, "3" -> 3, bad -> nullopt.
std::optional<size_t> Precision(std::string_view digits, size_t fallback) {
    if (digits.empty()) return fallback;
    // Two digits cap the precision at 99, which bounds the padding a pattern can ask for; "F100"
    // is refused.
    if (digits.size() > 2) return std::nullopt;
    size_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}

// Digit counts of a custom pattern. minFraction is the position of the last '0' after the dot, so
// it never exceeds maxFraction. "#,##0.0#" gives minWhole 1, minFraction 1, maxFraction 2 and
// grouping.
struct CustomPattern {
    size_t minWhole = 0;
    size_t minFraction = 0;
    size_t maxFraction = 0;
    bool group = false;
};

// Digit patterns built of '0', '#', ',' and one '.'.
std::optional<CustomPattern> ParseCustom(std::string_view formatText) {
    if (formatText.empty() || formatText.find_first_not_of("0#,.") != std::string_view::npos)
        return std::nullopt;
    CustomPattern p;
    bool afterDot = false;
    for (char c : formatText) {
        if (c == '.') {
            if (afterDot) return std::nullopt;
            afterDot = true;
        } else if (c == ',') {
            if (afterDot) return std::nullopt;
            // The comma's position does not matter: one anywhere before the dot groups by threes.
            p.group = true;
        } else if (!afterDot) {
            if (c == '0') ++p.minWhole;
        } else {
            ++p.maxFraction;
            // A '0' makes the places before it required as well, so "0.#0" demands two fraction
            // digits.
            if (c == '0') p.minFraction = p.maxFraction;
        }
    }
    return p;
}

std::string ApplyCustom(Digits d, const CustomPattern& p, const NumberFormat& nf) {
    RoundTo(d, p.maxFraction);
    while (d.fraction.size() > p.minFraction && d.fraction.back() == '0')
        d.fraction.pop_back();
    // A lone zero is not a required digit: "#.##" shows 0.5 as ".5", while "0.##" pads it back to
    // "0.5".
    if (d.whole == "0") d.whole.clear();
    if (d.whole.size() < p.minWhole) d.whole.insert(0, p.minWhole - d.whole.size(), '0');
    std::string out;
    if (d.negative && !IsZero(d)) out += '-';
    out += p.group ? Grouped(d.whole, nf.groupSeparator) : d.whole;
    if (!d.fraction.empty()) {
        out += nf.decimalSeparator;
        out += d.fraction;
    }
    // Zero with "#" leaves no digits at all and still has to show something.
    if (out.empty() || out == "-") out = "0";
    return out;
}

// Shortest round-trip text: scientific for magnitudes below 1e-4 and from 1e15 on, plain otherwise.
template <typename T> std::string General(T value, const NumberFormat& nf) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also true for -0.0, which therefore prints without a sign.
    if (value == 0) return "0";
    char buffer[64];
    // Scientific form separates digits from exponent, leaving only the decimal point to place. T
    // matters: 0.1f gives "0.1" as a float but 0.10000000149011612 once widened to double.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    // from_chars accepts '-' but not '+', so the plus in "e+03" is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);

    std::string out;
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;

    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += nf.decimalSeparator + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        out += "0" + nf.decimalSeparator;
        // 0.00015 has digits "15" and exponent -4, so three zeros go between the separator and the
        // digits.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // Exponent 3 means four whole digits: 1500 arrives as "15" and gains two zeros, while 1234.5
    // arrives as "12345" and is cut after the '4'.
    const auto wholeCount = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= wholeCount) {
        out += digits;
        out.append(wholeCount - digits.size(), '0');
    } else {
        out += digits.substr(0, wholeCount) + nf.decimalSeparator + digits.substr(wholeCount);
    }
    return out;
}

// Independent of the C locale and, unlike std::isspace, well defined for bytes above 0x7F held in
// a signed char.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Hands out the live object, so a kept reference sees later changes; copy it to hold on to one
// format.
const NumberFormat& CurrentNumberFormat() {
    return MutableNumberFormat();
}
void SetNumberFormat(NumberFormat format) {
    MutableNumberFormat() = std::move(format);
}
void SetDecimalSeparator(std::string_view separator) {
    MutableNumberFormat().decimalSeparator = separator;
}
NumberFormat InvariantNumberFormat() {
    return NumberFormat{};
}

// Text and bools ignore the format text. Numbers are tested in order: general formats, non-finite
// values, letter formats, then digit patterns. A branch writes to `out` only when it will succeed,
// so false leaves it unchanged.
bool FormatArg::AppendTo(std::string& out, std::string_view formatText) const {
    const NumberFormat& nf = CurrentNumberFormat();
    if (m_kind == Kind::Text) {
        out += m_text;
        return true;
    }
    if (m_kind == Kind::Bool) {
        out += m_signed != 0 ? "True" : "False";
        return true;
    }
    const bool isInteger = m_kind == Kind::Signed || m_kind == Kind::Unsigned;
    const bool finite = isInteger || std::isfinite(m_double);
    if (formatText.empty() || formatText == "G" || formatText == "g" || formatText == "R" ||
        formatText == "r") {
        // A Float argument is stored widened, so it is narrowed back to get float's shortest
        // digits.
        if (m_kind == Kind::Signed)
            out += std::to_string(m_signed);
        else if (m_kind == Kind::Unsigned)
            out += std::to_string(m_unsigned);
        else if (m_kind == Kind::Float)
            out += General(static_cast<float>(m_double), nf);
        else
            out += General(m_double, nf);
        return true;
    }
    // FromDouble needs a finite value, so NaN and the infinities leave here with their general
    // text, whatever the format.
    if (!finite) {
        out += General(m_double, nf);
        return true;
    }
    // Deferred so that the long expansion of a double runs only once the format has been accepted.
    const auto digits = [&] {
        if (m_kind == Kind::Signed) return FromSigned(m_signed);
        if (m_kind == Kind::Unsigned) return FromUnsigned(m_unsigned, false);
        return FromDouble(m_double);
    };

    const char letter = formatText[0];
    const std::string_view rest = formatText.substr(1);
    if (letter == 'F' || letter == 'f' || letter == 'N' || letter == 'n') {
        const auto precision = Precision(rest, 2);
        if (!precision) return false;
        Digits d = digits();
        RoundTo(d, *precision);
        out += Compose(d, letter == 'N' || letter == 'n', nf);
        return true;
    }
    if (letter == 'D' || letter == 'd' || letter == 'X' || letter == 'x') {
        const auto width = Precision(rest, 0);
        // Integers only: 2.0 with "D2" is refused, and its placeholder stays as written.
        if (!width || !isInteger) return false;
        std::string body;
        bool negative = false;
        if (letter == 'D' || letter == 'd') {
            const Digits d = digits();
            negative = d.negative;
            body = d.whole;
        } else {
            uint64_t bits = m_unsigned;
            if (m_kind == Kind::Signed) {
                // Negative values print as two's complement of the narrowest of 32 or 64 bits.
                bits = m_signed >= INT32_MIN && m_signed <= INT32_MAX
                           ? static_cast<uint32_t>(static_cast<int32_t>(m_signed))
                           : static_cast<uint64_t>(m_signed);
            }
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof(buffer), bits, 16);
            body.assign(buffer, result.ptr);
            if (letter == 'X')
                for (char& c : body)
                    c = UpperAscii(c);
        }
        // The sign is not part of the width: -5 with "D3" gives "-005".
        if (body.size() < *width) body.insert(0, *width - body.size(), '0');
        if (negative) out += '-';
        out += body;
        return true;
    }
    if (const auto pattern = ParseCustom(formatText)) {
        out += ApplyCustom(digits(), *pattern, nf);
        return true;
    }
    return false;
}

// Scans once from left to right. Inserted text is not scanned again, so braces inside an argument
// stay literal.
std::string FormatArgs(std::string_view pattern, const FormatArg* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            // "}}" is an escaped brace; a lone one is kept as it is.
            out += '}';
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the placeholder, so format text cannot contain one. With none left,
        // the rest of the pattern is copied unchanged.
        const size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view whole = pattern.substr(i, close - i + 1);
        const std::string_view body = pattern.substr(i + 1, close - i - 1);
        i = close + 1;

        // index[,alignment][:format]
        size_t p = 0;
        size_t index = 0;
        bool ok = p < body.size() && body[p] >= '0' && body[p] <= '9';
        // Accumulation stops once the index reaches a million, so it cannot overflow; digits left
        // over fail the ':' test below.
        while (ok && p < body.size() && body[p] >= '0' && body[p] <= '9' && index < 1000000)
            index = index * 10 + static_cast<size_t>(body[p++] - '0');
        while (ok && p < body.size() && body[p] == ' ')
            ++p;
        long alignment = 0;
        if (ok && p < body.size() && body[p] == ',') {
            ++p;
            while (p < body.size() && body[p] == ' ')
                ++p;
            // Left alignment is kept as a negative number: with "{0,-6}" 42 is followed by four
            // spaces, with "{0,6}" they come first.
            const bool left = p < body.size() && body[p] == '-';
            if (left) ++p;
            const size_t start = p;
            while (p < body.size() && body[p] >= '0' && body[p] <= '9' && alignment < 100000)
                alignment = alignment * 10 + (body[p++] - '0');
            // "{0,}" has no digits and is malformed; the upper bound limits how much padding one
            // placeholder can add.
            ok = p > start && alignment < 100000;
            if (left) alignment = -alignment;
            while (ok && p < body.size() && body[p] == ' ')
                ++p;
        }
        std::string_view formatText;
        if (ok && p < body.size()) {
            ok = body[p] == ':';
            // p + 1 is at most body.size(), so substr is valid even for "{0:}", whose empty format
            // means general.
            formatText = body.substr(p + 1);
        }
        std::string piece;
        // The order matters: the index is checked before `args` is read, which lets `args` be null
        // when `count` is 0.
        if (!ok || index >= count || !args[index].AppendTo(piece, formatText)) {
            out.append(whole);
            continue;
        }
        // Width is measured in bytes, which equal characters for ASCII text.
        const auto width = static_cast<size_t>(std::labs(alignment));
        if (piece.size() < width && alignment > 0) out.append(width - piece.size(), ' ');
        out += piece;
        if (piece.size() < width && alignment < 0) out.append(width - piece.size(), ' ');
    }
    return out;
}

std::string FormatF(double value, int decimals) {
    if (!std::isfinite(value)) return General(value, CurrentNumberFormat());
    Digits d = FromDouble(value);
    // Decimals outside 0 to 99 are clamped, not refused. At two decimals 0.125 gives "0.13", but
    // 2.675 gives "2.67" because the stored double lies just below the half.
    RoundTo(d, static_cast<size_t>(std::clamp(decimals, 0, 99)));
    return Compose(d, false, CurrentNumberFormat());
}

std::string FormatGeneral(float value) {
    return General(value, CurrentNumberFormat());
}
std::string FormatGeneral(double value) {
    return General(value, CurrentNumberFormat());
}
std::string FormatGeneralInvariant(float value) {
    return General(value, InvariantNumberFormat());
}
std::string FormatGeneralInvariant(double value) {
    return General(value, InvariantNumberFormat());
}

std::optional<int64_t> TryParseInt64(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    // The negative range reaches one further than the positive one.
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Rearranged from magnitude * 10 + digit > limit so the test itself cannot overflow. After
        // 922337203685477580, a positive number may end in 7 but not 8.
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // 2^63 has no positive int64_t to negate, so the minimum is returned directly.
    if (negative) return magnitude == (uint64_t(1) << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

std::optional<int32_t> TryParseInt(std::string_view text) {
    const auto wide = TryParseInt64(text);
    if (!wide || *wide < INT32_MIN || *wide > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*wide);
}

// Out-of-range text such as "3000000000" also gives 0; use TryParseInt where a real 0 must be told
// apart.
int32_t ParseInt(std::string_view text) {
    return TryParseInt(text).value_or(0);
}

namespace {
template <typename T> std::optional<T> ParseReal(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // from_chars rejects a leading '+', so the sign is taken off by hand. It would accept a '-',
    // so a second sign as in "+-5" is refused below.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    if (text == "Infinity")
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    // Only plain decimal forms; from_chars would also take "inf" and "nan(...)".
    if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    T value{};
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses leftovers such as "1.5.2" or "1e"; values out of range for T, such as
    // "1e999", fail through the error code.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}
} // namespace

std::optional<float> TryParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}
std::optional<double> TryParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

std::vector<std::string> Split(std::string_view text, char separator, SplitMode mode) {
    // The view points at this call's own parameter, which outlives the inner call; the pieces are
    // copies.
    return Split(text, std::string_view(&separator, 1), mode);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitMode mode) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        // An empty separator never splits: the text comes back as one piece.
        if (!text.empty() || mode == SplitMode::KeepEmpty) pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        const std::string_view piece =
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // Added before the end test so the tail counts too: "a," keeps "a" and "".
        if (!piece.empty() || mode == SplitMode::KeepEmpty) pieces.emplace_back(piece);
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

// Returns a view into the caller's characters, valid only as long as they are.
std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at the same place forever.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        // Resumes after the match in the source, so replacements are not searched again: "aaa"
        // with "aa" to "b" gives "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

int CompareOrdinal(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes, so non-ASCII bytes sort after ASCII even where char is
        // signed.
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With a common prefix the shorter text comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // ASCII folding keeps lengths, so different sizes settle it without a scan.
    return a.size() == b.size() && CompareIgnoreCase(a, b) == 0;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = UpperAscii(c);
    return out;
}

// Needs i < text.size(). Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above
// 0xF4 only values past U+10FFFF, so they give 0 at once.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return 1;
    size_t length = 0;
    uint32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6u) | (b & 0x3Fu);
    }
    // Refuses what the lead byte alone cannot show: E0 80 80 decodes to 0, which needs no three
    // bytes, and F4 90 80 80 to 0x110000.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

size_t CountCodePoints(std::string_view text) {
    size_t count = 0;
    // Malformed bytes have length 0; the minimum of 1 keeps the loop moving.
    for (size_t i = 0; i < text.size(); ++count)
        i += std::max<size_t>(1, Utf8SequenceLength(text, i));
    return count;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // U+FFFD in UTF-8. One is written per bad byte, so a cut-off E2 82 becomes two and the
            // text can grow.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Needs i < text.size() and advances by at least one byte, so a loop over it ends.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed: E2 82 'A' gives U+FFFD, and the next
        // call reads 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        ++i;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

} // namespace engine
