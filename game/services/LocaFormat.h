#pragma once
// Text helpers for translated strings. Translations are content: a stray brace or a placeholder
// a caller does not fill must leave the rest of the text intact, and inserted values (a typed
// name, a number) are never scanned again.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The table's markup as widget rich-text tags: "%VERSION%" -> versionText, "%BREAK%" and
// "[br]" -> line break, "[b]" "[/b]" "[i]" "[/i]" -> <b> </b> <i> </i>, "[color " value " color]"
// -> <color="value">, "[/color]" -> </color>. One left-to-right pass; replaced text is not
// looked at again.
std::string ConvertLocaMarkup(std::string_view text, std::string_view versionText);

// Only "%BREAK%" -> line break (what TryGetString hands out).
std::string ReplaceLocaBreaks(std::string_view text);

// Every occurrence of `token` (such as "%COINS%") replaced by `value`, in one pass.
std::string ReplacePlaceholder(std::string_view text, std::string_view token, std::string_view value);

// "{n}" replaced by args[n]. A brace that does not open a well-formed "{digits}" with a
// supplied index is copied as it stands. Never throws.
std::string FormatLocaText(std::string_view format, std::span<const std::string> args);
std::string FormatLocaText(std::string_view format, std::initializer_list<std::string> args);

// Seconds with three decimals and the given decimal separator (an empty one keeps the point);
// not a finite number gives "0.000". 60 gives "60.000", with "," "60,000".
std::string FormatLocaSeconds(double seconds, std::string_view decimalSeparator);
// The same with the active language's separator (its text "DECIMAL_SEPARATOR", else a point),
// so every screen writes a time the same way: "10,000" reads as ten seconds to a German child,
// "10.000" as ten thousand.
std::string FormatLocaSeconds(double seconds);
