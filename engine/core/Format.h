#pragma once
// Text helpers that never throw: composite formatting with "{0}" placeholders, number
// formatting in the device's number format, invariant number parsing, splitting, trimming,
// comparisons and UTF-8 checks. Malformed input is answered with something visible and
// harmless (the placeholder left as written, 0 for a number that does not parse), never with
// an exception.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// The device's number format. Process-wide; the platform sets it once from the device, tests
// set it to check texts in other locales.
struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    bool operator==(const NumberFormat&) const = default;
};
const NumberFormat& CurrentNumberFormat();
void SetNumberFormat(NumberFormat format);
void SetDecimalSeparator(std::string_view separator);
NumberFormat InvariantNumberFormat();

// One argument of a composite format. Built implicitly from numbers, bools and text.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };

    template <std::signed_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : m_kind(Kind::Signed), m_signed(v) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(float v) : m_kind(Kind::Float), m_double(v) {}
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(bool v) : m_kind(Kind::Bool), m_signed(v ? 1 : 0) {}
    FormatArg(char v) : m_kind(Kind::Text), m_text(1, v) {}
    FormatArg(const char* v) : m_kind(Kind::Text), m_text(v ? v : "") {}
    FormatArg(std::string_view v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}
    // Enumerations format as their underlying number; use ToName/ToString for names.
    template <typename E>
    requires std::is_enum_v<E> FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {}

    // Appends the argument formatted with `formatText` (the text after ':' in a placeholder). Returns
    // false, appending nothing, when that format is not one this formatter understands.
    bool AppendTo(std::string& out, std::string_view formatText) const;

private:
    Kind m_kind;
    int64_t m_signed = 0;
    uint64_t m_unsigned = 0;
    double m_double = 0.0;
    std::string m_text;
};

// Composite formatting: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for literal
// braces. Formats: none or "G" (general), "F<n>", "N<n>" (grouped), "D<n>" (integers, at least
// n digits), "X<n>"/"x<n>" (integers, hex), custom digit patterns such as "00", "0.00", "#,##0".
// A placeholder that is malformed, out of range or has an unknown format stays in the output
// as written.
std::string FormatArgs(std::string_view pattern, const FormatArg* args, size_t count);

template <typename... Args> std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(pattern, list, sizeof...(Args));
    }
}

// Fixed-point text with `decimals` digits after the device's decimal separator ("F3": 60 ->
// "60.000"). Halves round away from zero on the exact binary value; a result that rounds to zero
// carries no minus sign.
std::string FormatF(double value, int decimals);
// General format: the shortest text that reads back as the same float ("1.5", "2", "1E-06").
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);
// The same with '.' whatever the device says, for saves and logs.
std::string FormatGeneralInvariant(float value);
std::string FormatGeneralInvariant(double value);

// Whole-number parsing, invariant: optional surrounding ASCII whitespace, optional sign, decimal
// digits, within the 32-bit range. Anything else fails.
std::optional<int32_t> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
// 0 when the text is not a whole number.
int32_t ParseInt(std::string_view text);
// Invariant float parsing ('.' separator, optional exponent, "Infinity"/"NaN" spelled so);
// surrounding whitespace allowed, nothing else.
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

enum class SplitMode { KeepEmpty, DropEmpty };
// Pieces between separators. Keeping empty pieces, "" gives one empty piece and "a||b" three.
std::vector<std::string> Split(std::string_view text, char separator, SplitMode mode);
std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitMode mode);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// ASCII whitespace only (space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

// Every occurrence of `from` (non-empty) replaced, scanning left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Byte-wise (code-point order for UTF-8) and ASCII case-insensitive comparisons.
int CompareOrdinal(std::string_view a, std::string_view b);
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// Length of the well-formed sequence starting at text[i] (1 for ASCII), or 0 when it is malformed.
size_t Utf8SequenceLength(std::string_view text, size_t i);
// Code points in `text`; each byte of a malformed sequence counts as one.
size_t CountCodePoints(std::string_view text);
// Invalid bytes replaced by U+FFFD, so the text is safe to show and store.
std::string SanitizeUtf8(std::string_view text);
// Decodes one code point at `i` and moves past it; a broken sequence gives U+FFFD (the text is
// measured and drawn character by character with the same reading).
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace engine
