#include "engine/render/gl/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <epoxy/gl.h>
#include <vector>

namespace engine::gl {

GlyphAtlas::GlyphAtlas(TTF_Font* font, int pixelSize) : m_font(font), m_pixelSize(pixelSize) {
    m_lineSkip = TTF_FontLineSkip(font);
    m_ascent = TTF_FontAscent(font);
    // Big type fills a small atlas with a handful of glyphs: start where a line of it fits.
    while (m_size < kSize && m_size < m_lineSkip * 8)
        m_size *= 2;
    m_pixels.assign(static_cast<size_t>(m_size) * static_cast<size_t>(m_size), 0);
    m_texture = MakeTexture(m_size, m_pixels.data());
}

GlyphAtlas::~GlyphAtlas() {
    ReleaseRetired();
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_font) TTF_CloseFont(m_font);
}

unsigned GlyphAtlas::MakeTexture(int size, const unsigned char* pixels) const {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // White with the coverage as alpha, so the UI shader tints text like any image.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return texture;
}

void GlyphAtlas::ReleaseRetired() {
    if (!m_retired.empty()) glDeleteTextures(static_cast<int>(m_retired.size()), m_retired.data());
    m_retired.clear();
}

bool GlyphAtlas::Grow() {
    if (m_size >= kSize) return false;
    const int old = m_size;
    m_size *= 2;
    std::vector<unsigned char> pixels(static_cast<size_t>(m_size) * static_cast<size_t>(m_size), 0);
    for (int y = 0; y < old; ++y)
        std::copy_n(m_pixels.begin() + static_cast<ptrdiff_t>(y) * old, old,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * m_size);
    m_pixels.swap(pixels);
    m_retired.push_back(m_texture);
    m_texture = MakeTexture(m_size, m_pixels.data());
    // Sizes are powers of two, so halving the coordinates is exact.
    const float k = static_cast<float>(old) / static_cast<float>(m_size);
    for (auto& [cp, g] : m_glyphs) {
        g.u0 *= k;
        g.v0 *= k;
        g.u1 *= k;
        g.v1 *= k;
    }
    return true;
}

int GlyphAtlas::Kerning(uint32_t previous, uint32_t codepoint) const {
    if (!previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(m_font, previous, codepoint);
}

const GlyphInfo& GlyphAtlas::Get(uint32_t codepoint) {
    if (auto it = m_glyphs.find(codepoint); it != m_glyphs.end()) return it->second;
    GlyphInfo info;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(m_font, codepoint) && codepoint != 0xFFFD) {
        m_glyphs.emplace(codepoint, Get(0xFFFD));
        return m_glyphs[codepoint];
    }
    TTF_GlyphMetrics32(m_font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    info.advance = advance;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = codepoint == ' ' ? nullptr : TTF_RenderGlyph32_Blended(m_font, codepoint, white);
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (surface && surface->w > 0 && surface->h > 0) {
        // Rows keep their place when the atlas grows, so a wider atlas only helps rows to come.
        while (surface->w + 2 > m_size && Grow()) {
        }
        if (m_penX + surface->w + 1 > m_size) {
            m_penX = 1;
            m_penY += m_rowHeight + 1;
            m_rowHeight = 0;
        }
        while (m_penY + surface->h + 1 > m_size && Grow()) {
        }
        if (m_penY + surface->h + 1 > m_size) {
            if (!m_warnedFull) Log::Warning("Render: the glyph atlas is full; some characters are not drawn");
            m_warnedFull = true;
        } else {
            std::vector<unsigned char> alpha(static_cast<size_t>(surface->w) *
                                             static_cast<size_t>(surface->h));
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < surface->w; ++x)
                    alpha[static_cast<size_t>(y * surface->w + x)] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(surface);
            for (int y = 0; y < surface->h; ++y)
                std::copy_n(alpha.begin() + static_cast<ptrdiff_t>(y) * surface->w, surface->w,
                            m_pixels.begin() + static_cast<ptrdiff_t>(m_penY + y) * m_size + m_penX);
            glBindTexture(GL_TEXTURE_2D, m_texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, m_penX, m_penY, surface->w, surface->h, GL_RED,
                            GL_UNSIGNED_BYTE, alpha.data());
            info.width = surface->w;
            info.height = surface->h;
            const float size = static_cast<float>(m_size);
            info.u0 = static_cast<float>(m_penX) / size;
            info.v0 = static_cast<float>(m_penY) / size;
            info.u1 = static_cast<float>(m_penX + surface->w) / size;
            info.v1 = static_cast<float>(m_penY + surface->h) / size;
            info.drawable = true;
            m_penX += surface->w + 1;
            if (surface->h > m_rowHeight) m_rowHeight = surface->h;
        }
    }
    if (surface) SDL_FreeSurface(surface);
    return m_glyphs.emplace(codepoint, info).first->second;
}

uint32_t NextCodepoint(const std::string& text, size_t& i) {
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
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        ++i;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

} // namespace engine::gl
