#pragma once
// Glyphs of one font at one pixel size, rendered by SDL2_ttf on first use and packed into a
// single-channel GL texture row by row. The texture starts small (most sizes hold a few dozen
// glyphs) and doubles when full, up to kSize; the texture it replaces stays alive until
// ReleaseRetired, since draws already batched still sample it. Owned by the UI renderer's font
// cache for the life of the GL context; a full atlas at kSize logs once and further new glyphs
// are skipped.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
    static constexpr int kStartSize = 256;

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
    int size() const { return m_size; }
    // Frees textures replaced by growing (call when nothing batched refers to them).
    void ReleaseRetired();

private:
    TTF_Font* m_font; // owned
    int m_pixelSize;
    int m_lineSkip = 0;
    int m_ascent = 0;
    bool Grow();
    unsigned MakeTexture(int size, const unsigned char* pixels) const;

    unsigned m_texture = 0;
    int m_size = kStartSize;
    std::vector<unsigned char> m_pixels; // m_size * m_size, what the texture holds
    std::vector<unsigned> m_retired;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    bool m_warnedFull = false;
    std::unordered_map<uint32_t, GlyphInfo> m_glyphs;
};

// Decodes one UTF-8 code point at `i` and moves past it; broken bytes give U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

} // namespace engine::gl
