/*
 * Rasterises characters on first use and packs their coverage into shared textures that UI text is
 * drawn from. An atlas holds one open font and caches a glyph per codepoint; on a miss it renders
 * the glyph with SDL_ttf, keeps the alpha and hands it to the page set. The newest page packs it
 * in rows, doubling its texture when it runs out of room, and another page is tried once that
 * fails. Glyphs store texel positions, so coordinates must be asked for after the run's last new
 * glyph is placed.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/ttf/TrueType.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <vector>

namespace engine::gl {

namespace {

// Only called once the library is open: every font comes from it.
const TrueType& Ttf() {
    return *StartTrueType();
}

unsigned MakeTexture(int size, const unsigned char* pixels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // There are no mip levels, and GL's default minifying filter expects them: without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // White with the coverage as alpha, so the UI shader tints text like any image.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return texture;
}

} // namespace

GlyphPage::GlyphPage() {
    // Zeroed, so the gaps between glyphs are transparent and linear filtering at a glyph's rim
    // blends towards nothing.
    m_pixels.assign(static_cast<size_t>(m_size) * static_cast<size_t>(m_size), 0);
    m_texture = MakeTexture(m_size, m_pixels.data());
}

GlyphPage::~GlyphPage() {
    ReleaseRetired();
    if (m_texture) glDeleteTextures(1, &m_texture);
}

// Call it only once the queued quads are drawn: those batched before a growth still name the old
// texture and carry coordinates for its size.
void GlyphPage::ReleaseRetired() {
    if (!m_retired.empty()) glDeleteTextures(static_cast<int>(m_retired.size()), m_retired.data());
    m_retired.clear();
}

bool GlyphPage::Grow() {
    if (m_size >= kMaxSize) return false;
    const int old = m_size;
    m_size *= 2;
    std::vector<unsigned char> pixels(static_cast<size_t>(m_size) * static_cast<size_t>(m_size), 0);
    // The stride changes, so rows are copied one by one: in a page growing from 256 to 512, row 3
    // moves from offset 768 to 1536 but keeps its texel position.
    for (int y = 0; y < old; ++y)
        std::copy_n(m_pixels.begin() + static_cast<ptrdiff_t>(y) * old, old,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * m_size);
    m_pixels.swap(pixels);
    m_retired.push_back(m_texture);
    m_texture = MakeTexture(m_size, m_pixels.data());
    return true;
}

bool GlyphPage::Place(int w, int h, const unsigned char* coverage, int& x, int& y) {
    // Rows keep their place when the page grows, so a wider page only helps rows to come.
    while (w + 2 > m_size && Grow()) {
    }
    if (w + 2 > m_size) return false;
    // One texel stays free on each side. In a 256 page with the pen at 250, a glyph 10 wide needs
    // 261, so it opens a row below the tallest glyph of this one.
    if (m_penX + w + 1 > m_size) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    while (m_penY + h + 1 > m_size && Grow()) {
    }
    if (m_penY + h + 1 > m_size) return false;
    for (int row = 0; row < h; ++row)
        std::copy_n(coverage + static_cast<ptrdiff_t>(row) * w, w,
                    m_pixels.begin() + static_cast<ptrdiff_t>(m_penY + row) * m_size + m_penX);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Coverage rows have no padding; with GL's default alignment of 4, a glyph 5 wide would be
    // read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, m_penX, m_penY, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage);
    x = m_penX;
    y = m_penY;
    m_penX += w + 1;
    if (h > m_rowHeight) m_rowHeight = h;
    return true;
}

GlyphPage* GlyphPages::Place(int w, int h, const unsigned char* coverage, int& x, int& y) {
    // Only the newest page is tried, so space left on earlier ones stays unused.
    if (!m_pages.empty() && m_pages.back()->Place(w, h, coverage, x, y)) return m_pages.back().get();
    // A fresh page, unless the glyph is bigger than any page could hold.
    if (m_pages.size() < kMaxPages && w + 2 <= GlyphPage::kMaxSize && h + 2 <= GlyphPage::kMaxSize) {
        m_pages.push_back(std::make_unique<GlyphPage>());
        if (m_pages.back()->Place(w, h, coverage, x, y)) return m_pages.back().get();
    }
    if (!m_warnedFull) Log::Warning("Render: the glyph pages are full; some characters are not drawn");
    m_warnedFull = true;
    return nullptr;
}

size_t GlyphPages::textureBytes() const {
    size_t bytes = 0;
    for (const auto& p : m_pages)
        bytes += static_cast<size_t>(p->size()) * static_cast<size_t>(p->size());
    return bytes;
}

void GlyphPages::ReleaseRetired() {
    for (const auto& p : m_pages)
        p->ReleaseRetired();
}

void GlyphInfo::Uv(float& u0, float& v0, float& u1, float& v1) const {
    const float size = page ? static_cast<float>(page->size()) : 1.0f;
    u0 = static_cast<float>(x) / size;
    v0 = static_cast<float>(y) / size;
    u1 = static_cast<float>(x + width) / size;
    v1 = static_cast<float>(y + height) / size;
}

GlyphAtlas::GlyphAtlas(TTF_Font* font, int pixelSize, GlyphPages& pages,
                       std::shared_ptr<const std::string> bytes)
    : m_font(font), m_bytes(std::move(bytes)), m_pages(pages), m_pixelSize(pixelSize) {
    m_lineSkip = Ttf().FontLineSkip(font);
    m_ascent = Ttf().FontAscent(font);
}

GlyphAtlas::~GlyphAtlas() {
    // Runs before the members are destroyed, so the bytes a packaged font is read from outlive the
    // open font.
    if (m_font) Ttf().CloseFont(m_font);
}

int GlyphAtlas::Kerning(uint32_t previous, uint32_t codepoint) const {
    if (!previous) return 0;
    return Ttf().GetFontKerningSizeGlyphs32(m_font, previous, codepoint);
}

const GlyphInfo& GlyphAtlas::Get(uint32_t codepoint) {
    if (auto it = m_glyphs.find(codepoint); it != m_glyphs.end()) return it->second;
    GlyphInfo info;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // A character the font lacks shares the replacement glyph's place in the page. Excluding
    // 0xFFFD itself ends the recursion.
    if (!Ttf().GlyphIsProvided32(m_font, codepoint) && codepoint != 0xFFFD) {
        m_glyphs.emplace(codepoint, Get(0xFFFD));
        return m_glyphs[codepoint];
    }
    Ttf().GlyphMetrics32(m_font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    info.advance = advance;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered =
        codepoint == ' ' ? nullptr : Ttf().RenderGlyph32_Blended(m_font, codepoint, white);
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (surface && surface->w > 0 && surface->h > 0) {
        std::vector<unsigned char> alpha(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x)
                alpha[static_cast<size_t>(y * surface->w + x)] = row[x * 4 + 3];
        }
        SDL_UnlockSurface(surface);
        if (const GlyphPage* page = m_pages.Place(surface->w, surface->h, alpha.data(), info.x, info.y)) {
            info.page = page;
            info.width = surface->w;
            info.height = surface->h;
            info.drawable = true;
        }
    }
    if (surface) SDL_FreeSurface(surface);
    // Glyphs that could not be rendered or placed are cached too, not drawable but with their
    // advance, so spacing holds and they are not tried again.
    return m_glyphs.emplace(codepoint, info).first->second;
}

} // namespace engine::gl
