#pragma once
// Rich text and line breaking for the Text widget, measured with real font metrics. The markup is
// `<b>`, `<i>` and `<color=...>` (a "#rrggbb", "#rrggbbaa" or a colour name, quoted or not), each
// closed by its `</...>`; anything else, an unknown or unmatched tag included, is shown as text.
// Pure functions over FontLibrary; no scene state.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color; // none = the widget's colour
    bool operator==(const TextRun&) const = default;
};

// Splits markup into styled runs (newlines stay inside run text). With richText off the whole
// string is one plain run.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText = true);
// The text without its markup.
std::string StripRichText(std::string_view text);
// "#rrggbb", "#rrggbbaa" or one of the names (red, green, blue, white, black, yellow, cyan,
// magenta, grey/gray, orange, purple, brown, lightblue, darkblue).
std::optional<Color> ParseColorName(std::string_view text);

struct PlacedRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    float x = 0.0f; // from the line's start
    float width = 0.0f;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float width = 0.0f;
};

struct TextLayoutSettings {
    std::string font;
    int fontSize = 14;
    bool richText = true;
    bool wrap = true;      // break lines at maxWidth (words; a word longer than a line is split)
    float maxWidth = 0.0f; // <= 0: no limit
    float lineSpacing = 1.0f;
    // More lines than this (0: no limit) end the last kept line at a word with an ellipsis.
    int maxLines = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0.0f;      // widest line
    float height = 0.0f;     // lines * lineHeight
    float lineHeight = 0.0f; // one line, spacing applied
    float ascent = 0.0f;
    float descent = 0.0f;
    bool splitWord = false;  // a word wider than maxWidth was broken between characters
    bool ellipsized = false; // lines past maxLines were dropped and the last one ends in "…"
};

TextLayoutResult LayoutText(std::string_view text, const TextLayoutSettings& settings);

} // namespace engine
