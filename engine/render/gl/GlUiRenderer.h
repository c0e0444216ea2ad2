#pragma once
// Draws the UI draw list on top of the 3D picture: quads (rotated corners, nine-sliced sprites,
// radial fills cut here) and text runs laid out from glyph atlases, batched while the texture
// and clip stay the same. Owned by the GL backend; fonts stay loaded for its lifetime.
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine::gl {

class GlUiRenderer {
public:
    // Used when a text's font is not packaged (and no packaged default font can be read).
    static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Init(GlTextureCache& textures);
    // Returns the number of draw calls issued.
    size_t Draw(const UiDrawList& list, int width, int height);
    // Fonts at one size each, and the glyph textures they share.
    size_t fontSizes() const { return m_atlases.size(); }
    const GlyphPages& glyphPages() const { return m_glyphPages; }

private:
    struct Vertex {
        float x, y, u, v;
        Color color;
    };
    GlyphAtlas* AtlasFor(const std::string& font, float size, bool bold, bool italic);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // A quad from its lower-left, upper-left, upper-right, lower-right corners.
    void Quad(const Vec2 (&corners)[4], const Vec4& uv, const Color& c);
    void Sliced(const UiDrawItem& item);
    void Radial(const UiDrawItem& item);
    void Text(const UiDrawItem& item);
    void Bind(unsigned texture, bool hasClip, const Vec4& clip);
    void Flush();
    void UseProgram(GlProgram& program);
    bool FlatProgramReady();

    GlTextureCache* m_textures = nullptr;
    GlProgram m_program;
    GlProgram m_flatProgram; // for quads without an image, from the second frame on
    bool m_flatTried = false;
    bool m_flatInUse = false;
    size_t m_framesDrawn = 0;
    Vec2 m_screen{1.0f, 1.0f};
    unsigned m_vao = 0, m_vbo = 0;
    size_t m_capacity = 0;
    std::vector<Vertex> m_vertices;
    unsigned m_boundTexture = 0;
    bool m_boundHasClip = false;
    Vec4 m_boundClip{0.0f};
    size_t m_drawCalls = 0;
    bool m_ttfReady = false;
    // Declared before the atlases, which place their glyphs in it, so it outlives them.
    GlyphPages m_glyphPages;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<GlyphAtlas>> m_atlases;
    std::map<std::string, bool> m_warnedFonts;
};

} // namespace engine::gl
