/*
 * Turns raw table text into display text: markup becomes rich-text tags, placeholders receive
 * values and seconds are written with a local decimal separator. The scanners read the source from
 * left to right and append to a separate string, so inserted text is not scanned again. The
 * one-argument seconds formatter asks LocaManager for the separator, while LocaManager in turn
 * uses the markup and break helpers here for its own lookups.
 */
#include "game/services/LocaFormat.h"

#include "game/services/LocaManager.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct MarkupRule {
    std::string_view from;
    std::string_view to; // empty `to` with isVersion set means the version text
    bool isVersion = false;
};

// In the order a text is converted; at any position the first rule that matches wins.
constexpr std::array<MarkupRule, 10> kMarkup{{
    {"%VERSION%", "", true},
    {"%BREAK%", "\n"},
    {"[br]", "\n"},
    {"[b]", "<b>"},
    {"[/b]", "</b>"},
    {"[i]", "<i>"},
    {"[/i]", "</i>"},
    {"[color ", "<color=\""},
    {" color]", "\">"},
    {"[/color]", "</color>"},
}};

} // namespace

std::string ConvertLocaMarkup(std::string_view text, std::string_view versionText) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        bool matched = false;
        // These are the first characters of the rules in kMarkup, tested so that ordinary text
        // skips the table. A rule that starts with another character would not be found until that
        // character is added here.
        if (c == '%' || c == '[' || c == ' ') {
            for (const auto& rule : kMarkup) {
                if (text.compare(i, rule.from.size(), rule.from) == 0) {
                    out += rule.isVersion ? versionText : rule.to;
                    i += rule.from.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string ReplaceLocaBreaks(std::string_view text) {
    return ReplacePlaceholder(text, "%BREAK%", "\n");
}

std::string ReplacePlaceholder(std::string_view text, std::string_view token, std::string_view value) {
    // An empty token would be found again and again without moving start forward, so the loop
    // would not end.
    if (token.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = text.find(token); hit != std::string_view::npos; hit = text.find(token, start)) {
        out.append(text, start, hit - start);
        out += value;
        start = hit + token.size();
    }
    out.append(text, start, std::string_view::npos);
    return out;
}

// A failed match copies just the brace and resumes one character later, so with args[0] = "x" the
// text "{{0}" gives "{x".
std::string FormatLocaText(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            // At most nine digits, so the index cannot overflow; any real index is tiny.
            std::size_t j = i + 1;
            std::size_t index = 0;
            while (j < format.size() && j - i <= 9 && format[j] >= '0' && format[j] <= '9') {
                index = index * 10 + static_cast<std::size_t>(format[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        out += format[i];
        ++i;
    }
    return out;
}

std::string FormatLocaText(std::string_view format, std::initializer_list<std::string> args) {
    // The explicit span selects the other overload; passing args on directly would call this one
    // again.
    return FormatLocaText(format, std::span<const std::string>(args.begin(), args.size()));
}

std::string FormatLocaSeconds(double seconds, std::string_view decimalSeparator) {
    // The "%.3f" below would print infinity or NaN as a word.
    if (!std::isfinite(seconds)) seconds = 0.0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    std::string text = buffer;
    // snprintf follows the C locale, which the game never changes: the point is always there.
    if (const size_t point = text.find('.'); point != std::string::npos && decimalSeparator != ".")
        text.replace(point, 1, decimalSeparator.empty() ? std::string_view(".") : decimalSeparator);
    return text;
}

// The limit of three counts bytes, which leaves room for one UTF-8 character of up to three bytes.
std::string FormatLocaSeconds(double seconds) {
    std::string separator;
    // Only a short, plain separator from the table is used; anything else keeps the point.
    if (!LocaManager::TryGetString("DECIMAL_SEPARATOR", separator) || separator.empty() ||
        separator.size() > 3)
        separator = ".";
    return FormatLocaSeconds(seconds, separator);
}
