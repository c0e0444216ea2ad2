#pragma once
// Glyphs of one font at one pixel size, rendered by SDL2_ttf on first use and packed into a
// single-channel GL texture row by row. Owned by the UI renderer's font cache for the life of
// the GL context; a full atlas logs once and further new glyphs are skipped.
#include <cstdint>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

struct GlyphInfo {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // v0 = top row of the cell
    int width = 0, height = 0;            // cell size in pixels (height = the font's line height)
    int advance = 0;
    bool drawable = false; // false for spaces and glyphs that did not fit
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    GlyphAtlas(TTF_Font* font, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const GlyphInfo& Get(uint32_t codepoint);
    int Kerning(uint32_t previous, uint32_t codepoint) const;
    unsigned texture() const { return m_texture; }
    int lineSkip() const { return m_lineSkip; }
    int ascent() const { return m_ascent; }
    int pixelSize() const { return m_pixelSize; }

private:
    TTF_Font* m_font; // owned
    int m_pixelSize;
    int m_lineSkip = 0;
    int m_ascent = 0;
    unsigned m_texture = 0;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    bool m_warnedFull = false;
    std::unordered_map<uint32_t, GlyphInfo> m_glyphs;
};

// Decodes one UTF-8 code point at `i` and moves past it; broken bytes give U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

} // namespace engine::gl
