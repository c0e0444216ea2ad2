#include "engine/render/gl/GlUiRenderer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/storage/Resources.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ttf/TrueType.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <limits>
#include <utility>

namespace engine::gl {
namespace {

// Only called once the library is open: every font comes from it.
const TrueType& Ttf() {
    return *StartTrueType();
}

Vec2 Lerp2(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}

// Point of the quad at (s, t) in 0..1 across (lower-left to lower-right) and up.
Vec2 QuadPoint(const Vec2 (&c)[4], float s, float t) {
    return Lerp2(Lerp2(c[0], c[3], s), Lerp2(c[1], c[2], s), t);
}

} // namespace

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
    std::string why;
    m_ttfReady = StartTrueType(&why) != nullptr;
    if (!m_ttfReady) Log::Warning("Render: text is not drawn, SDL_ttf failed: " + why);
    return true;
}

GlyphAtlas* GlUiRenderer::AtlasFor(const std::string& font, float size, bool bold, bool italic) {
    if (!m_ttfReady) return nullptr;
    const int px = std::clamp(static_cast<int>(std::lround(size)), 4, 256);
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    auto key = std::make_tuple(font, px, style);
    if (auto it = m_atlases.find(key); it != m_atlases.end()) return it->second.get();
    // Fonts are packaged resources; a missing one falls back to the packaged default (the bold
    // cut for bold text) and then to the system's, so a child still sees words. Packaged files are
    // opened from the bytes the layout has read already.
    std::vector<std::string> resources;
    // The default font's bold runs use its bold cut, as the layout measures them.
    const bool defaultFont = font.empty() || font == FontLibrary::kDefaultFont;
    if (!font.empty() && !(defaultFont && bold)) {
        if (Resources::Find(font))
            resources.push_back(font);
        else if (!m_warnedFonts[font]) {
            Log::Warning("Render: font '" + font + "' is not packaged; using the default font");
            m_warnedFonts[font] = true;
        }
    }
    if (bold) resources.emplace_back(FontLibrary::kDefaultBoldFont);
    resources.emplace_back(FontLibrary::kDefaultFont);
    TTF_Font* ttf = nullptr;
    std::string used;
    std::shared_ptr<const std::string> bytes;
    for (const std::string& r : resources) {
        bytes = FontLibrary::Instance().FileBytes(r);
        if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            continue;
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
            ttf = Ttf().OpenFontRW(rw, 1, px);
        if (ttf) {
            used = r;
            break;
        }
    }
    if (!ttf) {
        bytes.reset();
        ttf = Ttf().OpenFont(kSystemFont, px);
        used = kSystemFont;
    }
    if (!ttf) {
        if (!m_warnedFonts[""])
            Log::Warning(std::string("Render: no font can be opened: ") + Ttf().GetError());
        m_warnedFonts[""] = true;
        m_atlases.emplace(key, nullptr);
        return nullptr;
    }
    // A bold request drawn with a regular file gets the synthetic bold.
    int ttfStyle = italic ? TTF_STYLE_ITALIC : 0;
    if (bold && !FontLibrary::IsBoldFile(used)) ttfStyle |= TTF_STYLE_BOLD;
    Ttf().SetFontStyle(ttf, ttfStyle);
    auto atlas = std::make_unique<GlyphAtlas>(ttf, px, m_glyphPages, std::move(bytes));
    GlyphAtlas* raw = atlas.get();
    m_atlases.emplace(key, std::move(atlas));
    return raw;
}

void GlUiRenderer::UseProgram(GlProgram& program) {
    program.Use();
    glUniform2f(program.Uniform("uScreen"), m_screen.x, m_screen.y);
    glUniform1i(program.Uniform("uTexture"), 0);
}

void GlUiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    m_vertices.insert(m_vertices.end(), {a, b, c});
}

void GlUiRenderer::Quad(const Vec2 (&k)[4], const Vec4& uv, const Color& c) {
    const Vertex ll{k[0].x, k[0].y, uv.x, uv.y, c}, ul{k[1].x, k[1].y, uv.x, uv.w, c},
        ur{k[2].x, k[2].y, uv.z, uv.w, c}, lr{k[3].x, k[3].y, uv.z, uv.y, c};
    Triangle(ll, ul, ur);
    Triangle(ll, ur, lr);
}

// Corners keep the image's own size in canvas units (a quarter of the image each side, the border
// our panel art is drawn with), so a rounded button looks the same in every window size; shrunk
// evenly when the quad is smaller than two corners.
void GlUiRenderer::Sliced(const UiDrawItem& item) {
    const Vec2 texSize = m_textures->SizeOf(item.texture);
    const float width = glm::length(item.corners[3] - item.corners[0]);
    const float height = glm::length(item.corners[1] - item.corners[0]);
    if (width <= 0.0f || height <= 0.0f) return;
    const float scale = item.sliceScale > 0.0f ? item.sliceScale : 1.0f;
    float bx = texSize.x * 0.25f * scale, by = texSize.y * 0.25f * scale;
    // One factor for both sides, so a small round corner stays round rather than squashed.
    const float shrink =
        std::min({1.0f, width * 0.5f / std::max(bx, 1e-4f), height * 0.5f / std::max(by, 1e-4f)});
    bx *= shrink;
    by *= shrink;
    const float ss[4] = {0.0f, bx / width, 1.0f - bx / width, 1.0f};
    const float ts[4] = {0.0f, by / height, 1.0f - by / height, 1.0f};
    // A middle band squeezed into fewer pixels than it has texels would make the sampler pick a
    // coarser mip level for the whole edge cell, smearing the border sideways into grey tabs
    // beside the corners. The band is plain along its stretch, so a narrower strip from its
    // centre (never more texels than pixels) draws the same without the smear.
    const float texelPixels = scale * shrink;
    auto middle = [&](float lo, float hi, float texels, float pixels) {
        const float half = std::min(0.25f, pixels / texelPixels / std::max(texels, 1.0f) * 0.5f);
        const float c = (lo + hi) * 0.5f;
        return std::pair<float, float>{c - (hi - lo) * half, c + (hi - lo) * half};
    };
    const Vec4& uv = item.uv;
    const auto [u1, u2] = middle(uv.x, uv.z, texSize.x, width - 2.0f * bx);
    const auto [v1, v2] = middle(uv.y, uv.w, texSize.y, height - 2.0f * by);
    const float us[4] = {uv.x, u1, u2, uv.z};
    const float vs[4] = {uv.y, v1, v2, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Vec2 cell[4] = {
                QuadPoint(item.corners, ss[i], ts[j]), QuadPoint(item.corners, ss[i], ts[j + 1]),
                QuadPoint(item.corners, ss[i + 1], ts[j + 1]), QuadPoint(item.corners, ss[i + 1], ts[j])};
            Quad(cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, item.color);
        }
}

// A clockwise fan from the origin side (0 bottom, 1 right, 2 top, 3 left) through fillAmount of
// a full turn, cut against the quad's edges.
void GlUiRenderer::Radial(const UiDrawItem& item) {
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // Angles in the quad's own square space (s, t in -1..1), measured clockwise from +t.
    const float startAngles[4] = {kPi, kPi * 0.5f, 0.0f, kPi * 1.5f};
    const float start = startAngles[std::clamp(item.fillOrigin, 0, 3)];
    const float sweep = amount * 2.0f * kPi;
    auto edgePoint = [](float angle) {
        const Vec2 d(std::sin(angle), std::cos(angle));
        const float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return d / m; // on the square's boundary
    };
    std::vector<float> angles{start};
    for (int k = 0; k < 4; ++k) {
        // The square's corners lie at 45, 135, 225 and 315 degrees: they must be fan points.
        float corner = kPi * 0.25f + kPi * 0.5f * static_cast<float>(k);
        while (corner <= start)
            corner += 2.0f * kPi;
        if (corner < start + sweep) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    std::sort(angles.begin(), angles.end());
    auto vertex = [&](Vec2 st) {
        const float s = (st.x + 1.0f) * 0.5f, t = (st.y + 1.0f) * 0.5f;
        const Vec2 p = QuadPoint(item.corners, s, t);
        return Vertex{p.x, p.y, item.uv.x + (item.uv.z - item.uv.x) * s,
                      item.uv.y + (item.uv.w - item.uv.y) * t, item.color};
    };
    const Vertex centre = vertex({0.0f, 0.0f});
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        Triangle(centre, vertex(edgePoint(angles[i])), vertex(edgePoint(angles[i + 1])));
}

void GlUiRenderer::Text(const UiDrawItem& item) {
    GlyphAtlas* atlas = AtlasFor(item.font, item.fontPixelSize, item.bold, item.italic);
    if (!atlas) return;
    // Along the run's own baseline direction, so rotated widgets rotate their text too.
    Vec2 across = item.corners[3] - item.corners[0];
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : Vec2(1.0f, 0.0f);
    const Vec2 up(-across.y, across.x);
    // Every glyph is in its page before the first quad: growing swaps a page's texture and moves
    // the coordinates, which must not happen halfway through the run.
    for (size_t i = 0; i < item.text.size();)
        if (const uint32_t cp = NextCodepoint(item.text, i); cp != '\n' && cp != '\r') atlas->Get(cp);
    float pen = 0.0f;
    uint32_t prev = 0;
    const float ascent = static_cast<float>(atlas->ascent());
    for (size_t i = 0; i < item.text.size();) {
        const uint32_t cp = NextCodepoint(item.text, i);
        if (cp == '\n' || cp == '\r') continue;
        pen += static_cast<float>(atlas->Kerning(prev, cp));
        const GlyphInfo& g = atlas->Get(cp);
        if (g.drawable) {
            Bind(g.page->texture(), item.hasClip, item.clip);
            float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
            g.Uv(u0, v0, u1, v1);
            const Vec2 origin = item.baseline + across * std::round(pen);
            const float top = ascent, bottom = ascent - static_cast<float>(g.height);
            const float right = static_cast<float>(g.width);
            const Vec2 quad[4] = {origin + up * bottom, origin + up * top, origin + across * right + up * top,
                                  origin + across * right + up * bottom};
            // The atlas rows run from the top of each glyph cell.
            Quad(quad, {u0, v1, u1, v0}, item.color);
        }
        pen += static_cast<float>(g.advance);
        prev = cp;
    }
}

// Software GL compiles a program's code on its first draw, and that is most of the first frame's
// cost: the first frame draws everything with the textured program (a flat quad reads the white
// texture, the same colour), and the flat one takes over from the second.
bool GlUiRenderer::FlatProgramReady() {
    if (m_framesDrawn == 0) return false;
    if (!m_flatTried) {
        m_flatTried = true;
        // Without it every quad reads the white texture.
        m_flatProgram.Build("ui flat", shaders::kUiVertex, shaders::kUiFlatFragment);
    }
    return m_flatProgram.id() != 0;
}

void GlUiRenderer::Bind(unsigned texture, bool hasClip, const Vec4& clip) {
    if (texture == m_boundTexture && hasClip == m_boundHasClip && (!hasClip || clip == m_boundClip)) return;
    Flush();
    m_boundTexture = texture;
    m_boundHasClip = hasClip;
    m_boundClip = clip;
}

void GlUiRenderer::Flush() {
    if (m_vertices.empty()) return;
    if (m_boundHasClip) {
        const Vec4& r = m_boundClip;
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  std::max(0, static_cast<int>(std::ceil(r.z))),
                  std::max(0, static_cast<int>(std::ceil(r.w))));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Quads without an image read nothing per pixel (on software GL a texture read is most of a
    // UI pixel's cost).
    const bool flat = m_boundTexture == m_textures->white() && FlatProgramReady();
    if (flat != m_flatInUse) {
        m_flatInUse = flat;
        UseProgram(flat ? m_flatProgram : m_program);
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

size_t GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    m_drawCalls = 0;
    m_boundTexture = 0;
    m_boundHasClip = false;
    m_vertices.clear();
    m_screen = {static_cast<float>(width), static_cast<float>(height)};
    m_flatInUse = false;
    UseProgram(m_program);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    for (const UiDrawItem& item : list.items) {
        if (item.color.a <= 0.0f) continue;
        if (item.kind == UiDrawKind::Text) {
            if (!item.text.empty()) Text(item);
            continue;
        }
        Bind(m_textures->Get(item.texture), item.hasClip, item.clip);
        if (item.sliced && !item.texture.empty())
            Sliced(item);
        else if (item.filled && item.fillMethod == UiFillMethod::Radial360)
            Radial(item);
        else
            Quad(item.corners, item.uv, item.color);
    }
    Flush();
    m_glyphPages.ReleaseRetired();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    ++m_framesDrawn;
    return m_drawCalls;
}

} // namespace engine::gl
