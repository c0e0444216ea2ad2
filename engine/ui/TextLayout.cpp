/*
 * Turns a string with markup into lines of placed, styled runs, measured with a font face.
 * ParseRichText first cuts the text into runs of one style; LayoutText then walks the runs and
 * cuts them into words, spaces and line breaks. LineBuilder takes these in text order and decides
 * where each line ends, holding spaces back until a word follows them. It writes straight into the
 * result, whose last line is the one being filled. With a line limit it stops after the last
 * allowed line and ends it with an ellipsis.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Style {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    bool operator==(const Style&) const = default;
};

} // namespace

// Accepts #RRGGBB, #RRGGBBAA or a name from the table, bare or in one pair of matching quotes.
// Names match in lower case only. No match gives nullopt, which leaves a colour tag standing as
// visible text.
std::optional<Color> ParseColorName(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Two digits make one channel: #FF8000 gives 255, 128 and 0 over 255, and alpha keeps its
        // 1 as there is no fourth pair.
        for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"darkblue", {0, 0, 0.545f, 1}},
    };
    for (const Named& n : kNames)
        if (n.name == text) return n.color;
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        if (!text.empty()) runs.push_back(TextRun{std::string(text), false, false, std::nullopt});
        return runs;
    }
    // Counters and a colour stack let tags nest: ending an inner colour brings the outer one back,
    // and bold and italic may close in either order.
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::string current;
    Style currentStyle;
    auto style = [&] {
        return Style{bold > 0, italic > 0,
                     colors.empty() ? std::nullopt : std::optional<Color>(colors.back())};
    };
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().bold == currentStyle.bold &&
            runs.back().italic == currentStyle.italic && runs.back().color == currentStyle.color)
            runs.back().text += current;
        else
            runs.push_back(TextRun{current, currentStyle.bold, currentStyle.italic, currentStyle.color});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool taken = true;
                if (tag == "b")
                    ++bold;
                else if (tag == "i")
                    ++italic;
                else if (tag == "/b" && bold > 0)
                    --bold;
                else if (tag == "/i" && italic > 0)
                    --italic;
                else if (tag == "/color" && !colors.empty())
                    colors.pop_back();
                else if (tag.starts_with("color=")) {
                    if (auto col = ParseColorName(tag.substr(6)))
                        colors.push_back(*col);
                    else
                        taken = false;
                } else
                    taken = false;
                // A rejected tag, such as a closing one with nothing open, gives up only its
                // opening bracket as text. The scan goes on right behind it, so a valid tag inside
                // the rejected text is still found.
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // The style is compared when a character arrives, not at the tag, so an empty pair of tags
        // does not cut a run. Bytes can be copied singly, since a tag's bracket is never part of a
        // multi-byte UTF-8 character.
        const Style s = style();
        if (!(s == currentStyle)) {
            flush();
            currentStyle = s;
        }
        current.push_back(c);
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, true))
        out += r.text;
    return out;
}

namespace {

struct Segment {
    std::string text;
    int run;
    float width;
};

// Bytes of the character at i: a lead byte and its continuation bytes, or one stray byte.
size_t Utf8CharLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    // The high bits of the lead byte tell the length: 110 for two bytes, 1110 for three, 11110 for
    // four. A cut-off or malformed sequence counts as one byte, so the caller's loop still
    // advances.
    if ((lead >> 5) == 0x6)
        n = 2;
    else if ((lead >> 4) == 0xE)
        n = 3;
    else if ((lead >> 3) == 0x1E)
        n = 4;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

class LineBuilder {
public:
    LineBuilder(const std::vector<TextRun>& runs, FontFace& face, const TextLayoutSettings& s,
                TextLayoutResult& out)
        : m_runs(runs), m_face(face), m_out(out) {
        m_limit = s.wrap && s.maxWidth > 0.0f && std::isfinite(s.maxWidth) ? s.maxWidth : 0.0f;
        // There is a line from the start, so lines.back() is valid and empty text still has one
        // line.
        m_out.lines.emplace_back();
    }

    float Measure(std::string_view t, int run) {
        return FontLibrary::Instance().MeasureCached(m_face, t, m_runs[static_cast<size_t>(run)].bold,
                                                     m_runs[static_cast<size_t>(run)].italic);
    }

    // Places a whole word and empties it. With a limit of 100, the line at 70, a space of 5 and a
    // word of 30 make 105, so the word opens a new line and the space is dropped.
    void AddWord(std::vector<Segment>& word) {
        if (word.empty()) return;
        float width = 0.0f;
        for (const Segment& s : word)
            width += s.width;
        if (m_limit > 0.0f && m_x + m_pendingSpace + width > m_limit) {
            if (LineHasText()) {
                NewLine();
            } else {
                // Leading spaces that would push the first word over the edge are dropped.
                m_spaces.clear();
                m_pendingSpace = 0.0f;
            }
        }
        // Only a line without text is used for splitting, so an overlong word first gets a line of
        // its own.
        if (m_limit > 0.0f && width > m_limit && !LineHasText()) {
            SplitLongWord(word);
            word.clear();
            return;
        }
        // Marked before the spaces go in, so taking the word back takes them too.
        MarkWordStart();
        FlushSpaces();
        for (Segment& s : word)
            Place(std::move(s));
        word.clear();
    }

    // Spaces wait for the next word: they are dropped at a line break.
    void AddSpace(Segment s) {
        m_pendingSpace += s.width;
        m_spaces.push_back(std::move(s));
    }

    void NewLine() {
        m_spaces.clear();
        m_pendingSpace = 0.0f;
        Finish();
        if (m_maxLines > 0 && static_cast<int>(m_out.lines.size()) >= m_maxLines) {
            // Past the last line a box can show: nothing more is placed, the kept line says so.
            if (!m_full) Ellipsize();
            // Set after Ellipsize, which adds its mark through Place, and Place ignores everything
            // once this is true.
            m_full = true;
            return;
        }
        m_out.lines.emplace_back();
        m_wordStarts.clear();
        m_x = 0.0f;
    }

    bool full() const { return m_full; }
    void SetMaxLines(int lines) { m_maxLines = lines; }

    void Finish() {
        TextLine& line = m_out.lines.back();
        line.width = m_x;
        m_out.width = std::max(m_out.width, m_x);
    }

private:
    bool LineHasText() const { return !m_out.lines.back().runs.empty(); }

    // Where a word (with the spaces before it) begins on the current line, to take it back.
    struct WordStart {
        size_t runs;      // runs on the line before it
        size_t textBytes; // bytes of the last of those runs
        float x;
    };
    // A word may extend the last run instead of starting one, so the run count alone cannot undo
    // it; the byte length is kept too.
    void MarkWordStart() {
        const TextLine& line = m_out.lines.back();
        m_wordStarts.push_back(
            WordStart{line.runs.size(), line.runs.empty() ? 0 : line.runs.back().text.size(), m_x});
    }

    // Takes whole words off the end of the last line until an ellipsis fits after them (the
    // first word stays: a line never shows only the ellipsis), then adds it.
    void Ellipsize() {
        m_out.ellipsized = true;
        TextLine& line = m_out.lines.back();
        const int run = m_lastRun;
        const std::string ellipsis = "\u2026";
        const float e = Measure(ellipsis, run);
        // With a limit of 100, an ellipsis 10 wide, words starting at 0, 40 and 75 and the line
        // ending at 98, one word goes: 75 + 10 fits.
        while (m_limit > 0.0f && m_x + e > m_limit && m_wordStarts.size() > 1) {
            const WordStart w = m_wordStarts.back();
            m_wordStarts.pop_back();
            line.runs.resize(w.runs);
            if (!line.runs.empty()) {
                PlacedRun& last = line.runs.back();
                last.text.resize(w.textBytes);
                last.width = w.x - last.x;
            }
            m_x = w.x;
        }
        Place(Segment{ellipsis, run, e});
        line.width = m_x;
        m_out.width = std::max(m_out.width, m_x);
    }

    void FlushSpaces() {
        for (Segment& s : m_spaces)
            Place(std::move(s));
        m_spaces.clear();
        m_pendingSpace = 0.0f;
    }

    // Joins the last run when the styles match, so neighbouring words of one style make one
    // PlacedRun whose x stays where the first began.
    void Place(Segment s) {
        if (m_full) return;
        m_lastRun = s.run;
        TextLine& line = m_out.lines.back();
        const TextRun& r = m_runs[static_cast<size_t>(s.run)];
        if (!line.runs.empty() && line.runs.back().bold == r.bold && line.runs.back().italic == r.italic &&
            line.runs.back().color == r.color) {
            line.runs.back().text += s.text;
            line.runs.back().width += s.width;
        } else {
            line.runs.push_back(PlacedRun{std::move(s.text), r.bold, r.italic, r.color, m_x, s.width});
        }
        m_x += s.width;
    }

    // A word wider than a whole line is broken between characters.
    void SplitLongWord(const std::vector<Segment>& word) {
        // Text::Cached reads this flag and tries a smaller font.
        m_out.splitWord = true;
        FlushSpaces();
        for (const Segment& s : word) {
            size_t i = 0;
            while (i < s.text.size()) {
                const size_t n = Utf8CharLength(s.text, i);
                std::string ch = s.text.substr(i, n);
                const float w = Measure(ch, s.run);
                // With a limit of 25 and characters 10 wide, two fit on a line. A character wider
                // than the limit is still placed on an empty line, so no line is left blank for
                // it.
                if (m_x + w > m_limit && LineHasText()) NewLine();
                MarkWordStart(); // an ellipsis may take characters of it back
                Place(Segment{std::move(ch), s.run, w});
                i += n;
            }
        }
    }

    const std::vector<TextRun>& m_runs;
    FontFace& m_face;
    TextLayoutResult& m_out;
    std::vector<Segment> m_spaces;
    // Sum of the widths in m_spaces; both are cleared together.
    float m_pendingSpace = 0.0f;
    float m_limit = 0.0f;
    // Where the next segment starts, measured from the line's left edge; waiting spaces are not in
    // it.
    float m_x = 0.0f;
    std::vector<WordStart> m_wordStarts;
    int m_maxLines = 0;
    int m_lastRun = 0;
    bool m_full = false;
};

} // namespace

TextLayoutResult LayoutText(std::string_view text, const TextLayoutSettings& settings) {
    TextLayoutResult out;
    FontFace& face = FontLibrary::Instance().Face(settings.font, settings.fontSize);
    // A spacing that is zero, negative or not finite falls back to 1, so lines do not collapse
    // onto each other.
    const float spacing =
        std::isfinite(settings.lineSpacing) && settings.lineSpacing > 0.0f ? settings.lineSpacing : 1.0f;
    out.ascent = face.ascent();
    out.descent = face.descent();
    out.lineHeight = face.lineHeight() * spacing;

    const std::vector<TextRun> runs = ParseRichText(text, settings.richText);
    LineBuilder builder(runs, face, settings, out);
    builder.SetMaxLines(settings.maxLines);
    // Lives across runs: a style change in the middle of a word adds a segment, not a place to
    // break.
    std::vector<Segment> word;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        const int run = static_cast<int>(r);
        size_t i = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '\n') {
                builder.AddWord(word);
                builder.NewLine();
                ++i;
            } else if (c == ' ' || c == '\t') {
                builder.AddWord(word);
                // A tab is laid out as one space.
                Segment s{std::string(1, ' '), run, builder.Measure(" ", run)};
                builder.AddSpace(std::move(s));
                ++i;
            } else if (c == '\r') {
                // Skipped without ending the word, so a carriage return and line feed pair makes
                // one break.
                ++i;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != '\n' && t[j] != ' ' && t[j] != '\t' && t[j] != '\r')
                    ++j;
                std::string piece = t.substr(i, j - i);
                const float w = builder.Measure(piece, run);
                word.push_back(Segment{std::move(piece), run, w});
                i = j;
            }
        }
    }
    // The last word has no separator behind it to place it. Spaces still waiting are left out of
    // the line and its width.
    builder.AddWord(word);
    if (!builder.full()) builder.Finish();
    // Empty lines count: two line breaks in a row between words make three lines.
    out.height = static_cast<float>(out.lines.size()) * out.lineHeight;
    return out;
}

} // namespace engine
