#pragma once
// Draws the UI draw list on top of the 3D picture: flat and textured quads (nine-slice panels
// arrive already cut into quads) and text laid out from glyph atlases, batched while the
// texture and clip stay the same. Owned by the GL backend; fonts stay loaded for its lifetime.
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlyphAtlas.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::gl {

class GlUiRenderer {
public:
    // The font used when a text names none or names one that is not packaged.
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Init(GlTextureCache& textures);
    // Returns the number of draw calls issued.
    size_t Draw(const UiDrawList& list, int width, int height);

private:
    struct Vertex {
        float x, y, u, v;
        Color color;
    };
    GlyphAtlas* AtlasFor(const std::string& font, float size);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c);
    void Bind(unsigned texture, const std::optional<UiRect>& clip);
    void Flush();
    void AddText(const UiText& text);

    GlTextureCache* m_textures = nullptr;
    GlProgram m_program;
    unsigned m_vao = 0, m_vbo = 0;
    size_t m_capacity = 0;
    std::vector<Vertex> m_vertices;
    unsigned m_boundTexture = 0;
    std::optional<UiRect> m_boundClip;
    size_t m_drawCalls = 0;
    int m_height = 0;
    bool m_ttfReady = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>> m_atlases;
    std::map<std::string, bool> m_warnedFonts;
};

} // namespace engine::gl
