#pragma once
// Glyph textures for the UI's text. `GlyphPages` holds a few single-channel GL textures that the
// glyphs of every font, size and style share, packed in shelves; a page starts at kStartSize,
// doubles when full up to kMaxSize (the texture it replaces stays alive until ReleaseRetired,
// since draws already batched still sample it), and only then is another page opened. A whole
// ride's text fits in one page, so new sizes cost a few glyph renders, not a texture each.
// `GlyphAtlas` is one font at one pixel size: its glyphs rendered by SDL2_ttf on first use and
// placed in the shared pages. Both are owned by the UI renderer for the life of the GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

class GlyphPage {
public:
    static constexpr int kStartSize = 512;
    static constexpr int kMaxSize = 2048;

    GlyphPage();
    ~GlyphPage();
    GlyphPage(const GlyphPage&) = delete;
    GlyphPage& operator=(const GlyphPage&) = delete;

    // Copies a w x h coverage bitmap in (growing the page if need be); false when it does not fit.
    bool Place(int w, int h, const unsigned char* coverage, int& x, int& y);
    unsigned texture() const { return m_texture; }
    int size() const { return m_size; }
    void ReleaseRetired();

private:
    bool Grow();
    unsigned m_texture = 0;
    int m_size = kStartSize;
    std::vector<unsigned char> m_pixels; // m_size * m_size, what the texture holds
    std::vector<unsigned> m_retired;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
};

class GlyphPages {
public:
    static constexpr size_t kMaxPages = 4;
    // The page that took the bitmap, or null (logged once) when every page is full.
    GlyphPage* Place(int w, int h, const unsigned char* coverage, int& x, int& y);
    size_t count() const { return m_pages.size(); }
    // Bytes of glyph texture held (the pages at their current sizes).
    size_t textureBytes() const;
    void ReleaseRetired();

private:
    std::vector<std::unique_ptr<GlyphPage>> m_pages;
    bool m_warnedFull = false;
};

struct GlyphInfo {
    const GlyphPage* page = nullptr; // where the glyph's pixels are (drawable glyphs only)
    int x = 0, y = 0;                // its cell's top-left pixel in the page
    int width = 0, height = 0;       // cell size in pixels (height = the font's line height)
    int advance = 0;
    bool drawable = false; // false for spaces and glyphs that did not fit
    // u0, v0 (top row), u1, v1 in the page as it is now: read after every glyph of a run is in.
    void Uv(float& u0, float& v0, float& u1, float& v1) const;
};

class GlyphAtlas {
public:
    // `bytes` holds the font file when the font was opened from memory: SDL2_ttf reads it lazily.
    GlyphAtlas(TTF_Font* font, int pixelSize, GlyphPages& pages,
               std::shared_ptr<const std::string> bytes = {});
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const GlyphInfo& Get(uint32_t codepoint);
    int Kerning(uint32_t previous, uint32_t codepoint) const;
    int lineSkip() const { return m_lineSkip; }
    int ascent() const { return m_ascent; }
    int pixelSize() const { return m_pixelSize; }

private:
    TTF_Font* m_font; // owned
    std::shared_ptr<const std::string> m_bytes;
    GlyphPages& m_pages;
    int m_pixelSize;
    int m_lineSkip = 0;
    int m_ascent = 0;
    std::unordered_map<uint32_t, GlyphInfo> m_glyphs;
};

} // namespace engine::gl
