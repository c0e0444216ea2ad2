#include "engine/render/gl/GlUiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/storage/Resources.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

namespace engine::gl {

GlUiRenderer::~GlUiRenderer() {
    m_atlases.clear();
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
}

bool GlUiRenderer::Init(GlTextureCache& textures) {
    m_textures = &textures;
    if (!m_program.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) return false;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    m_ttfReady = TTF_WasInit() || TTF_Init() == 0;
    if (!m_ttfReady)
        Log::Warning(std::string("Render: text is not drawn, SDL_ttf failed: ") + TTF_GetError());
    return true;
}

GlyphAtlas* GlUiRenderer::AtlasFor(const std::string& font, float size) {
    if (!m_ttfReady) return nullptr;
    const int px = std::clamp(static_cast<int>(std::lround(size)), 4, 256);
    auto key = std::make_pair(font, px);
    if (auto it = m_atlases.find(key); it != m_atlases.end()) return it->second.get();
    // Fonts are packaged resources; anything else (or a missing one) falls back to the system
    // sans so a child still sees words instead of an empty button.
    std::string file = kFallbackFont;
    if (!font.empty()) {
        if (auto found = Resources::Find(font))
            file = found->string();
        else if (!m_warnedFonts[font]) {
            Log::Warning("Render: font '" + font + "' is not packaged; using the default font");
            m_warnedFonts[font] = true;
        }
    }
    TTF_Font* ttf = TTF_OpenFont(file.c_str(), px);
    if (!ttf && file != kFallbackFont) ttf = TTF_OpenFont(kFallbackFont, px);
    if (!ttf) {
        if (!m_warnedFonts[file])
            Log::Warning("Render: no font can be opened (" + file + "): " + TTF_GetError());
        m_warnedFonts[file] = true;
        m_atlases.emplace(key, nullptr);
        return nullptr;
    }
    auto atlas = std::make_unique<GlyphAtlas>(ttf, px);
    GlyphAtlas* raw = atlas.get();
    m_atlases.emplace(key, std::move(atlas));
    return raw;
}

void GlUiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        const Color& c) {
    const Vertex a{x0, y0, u0, v0, c}, b{x1, y0, u1, v0, c}, d{x1, y1, u1, v1, c}, e{x0, y1, u0, v1, c};
    m_vertices.insert(m_vertices.end(), {a, b, d, a, d, e});
}

void GlUiRenderer::Bind(unsigned texture, const std::optional<UiRect>& clip) {
    if (texture == m_boundTexture && clip == m_boundClip) return;
    Flush();
    m_boundTexture = texture;
    m_boundClip = clip;
}

void GlUiRenderer::Flush() {
    if (m_vertices.empty()) return;
    if (m_boundClip) {
        const UiRect& r = *m_boundClip;
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  std::max(0, static_cast<int>(std::ceil(r.width))),
                  std::max(0, static_cast<int>(std::ceil(r.height))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, m_boundTexture);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    if (bytes > m_capacity) {
        m_capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    ++m_drawCalls;
    m_vertices.clear();
}

void GlUiRenderer::AddText(const UiText& text) {
    GlyphAtlas* atlas = AtlasFor(text.font, text.fontSize);
    if (!atlas) return;
    // Split into lines and measure them first, for the alignment.
    std::vector<std::vector<uint32_t>> lines(1);
    for (size_t i = 0; i < text.text.size();) {
        const uint32_t cp = NextCodepoint(text.text, i);
        if (cp == '\n')
            lines.emplace_back();
        else if (cp != '\r')
            lines.back().push_back(cp);
    }
    const float lineSkip = static_cast<float>(atlas->lineSkip());
    const float blockHeight = lineSkip * static_cast<float>(lines.size());
    const UiRect& r = text.rect;
    float top = r.y + r.height; // Start = top
    if (text.vertical == UiAlign::Center)
        top = r.y + (r.height + blockHeight) * 0.5f;
    else if (text.vertical == UiAlign::End)
        top = r.y + blockHeight;
    Bind(atlas->texture(), text.clip);
    for (const auto& line : lines) {
        float width = 0.0f;
        uint32_t prev = 0;
        for (uint32_t cp : line) {
            width += static_cast<float>(atlas->Get(cp).advance + atlas->Kerning(prev, cp));
            prev = cp;
        }
        float x = r.x;
        if (text.horizontal == UiAlign::Center)
            x = r.x + (r.width - width) * 0.5f;
        else if (text.horizontal == UiAlign::End)
            x = r.x + r.width - width;
        x = std::round(x);
        const float lineTop = std::round(top);
        prev = 0;
        for (uint32_t cp : line) {
            x += static_cast<float>(atlas->Kerning(prev, cp));
            const GlyphInfo& g = atlas->Get(cp);
            if (g.drawable)
                Quad(x, lineTop - static_cast<float>(g.height), x + static_cast<float>(g.width), lineTop,
                     g.u0, g.v1, g.u1, g.v0, text.color);
            x += static_cast<float>(g.advance);
            prev = cp;
        }
        top -= lineSkip;
    }
}

size_t GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    m_drawCalls = 0;
    m_height = height;
    m_boundTexture = 0;
    m_boundClip.reset();
    m_vertices.clear();
    m_program.Use();
    glUniform2f(m_program.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    for (const UiDrawList::Item& item : list.items()) {
        if (item.kind == UiDrawList::Item::Kind::Quad) {
            const UiQuad& q = list.quads()[item.index];
            Bind(m_textures->Get(q.texture), q.clip);
            Quad(q.rect.x, q.rect.y, q.rect.x + q.rect.width, q.rect.y + q.rect.height, q.uv.x, q.uv.y,
                 q.uv.z, q.uv.w, q.color);
        } else {
            AddText(list.texts()[item.index]);
        }
    }
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return m_drawCalls;
}

} // namespace engine::gl
