#include "engine/render/gl/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <vector>

namespace engine::gl {

GlyphAtlas::GlyphAtlas(TTF_Font* font, int pixelSize) : m_font(font), m_pixelSize(pixelSize) {
    m_lineSkip = TTF_FontLineSkip(font);
    m_ascent = TTF_FontAscent(font);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    std::vector<unsigned char> empty(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // White with the coverage as alpha, so the UI shader tints text like any image.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

GlyphAtlas::~GlyphAtlas() {
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_font) TTF_CloseFont(m_font);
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
        if (m_penX + surface->w + 1 > kSize) {
            m_penX = 1;
            m_penY += m_rowHeight + 1;
            m_rowHeight = 0;
        }
        if (m_penY + surface->h + 1 > kSize) {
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
            glBindTexture(GL_TEXTURE_2D, m_texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, m_penX, m_penY, surface->w, surface->h, GL_RED,
                            GL_UNSIGNED_BYTE, alpha.data());
            info.width = surface->w;
            info.height = surface->h;
            info.u0 = static_cast<float>(m_penX) / kSize;
            info.v0 = static_cast<float>(m_penY) / kSize;
            info.u1 = static_cast<float>(m_penX + surface->w) / kSize;
            info.v1 = static_cast<float>(m_penY + surface->h) / kSize;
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
