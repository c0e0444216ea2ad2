#pragma once
// Draws render frames with OpenGL 3.3 core: lit meshes (one sun, soft sky ambient, distance fog,
// an optional shadow map from the sun), camera-facing line ribbons, particles as soft round
// billboards and then the UI on top. Made by the desktop platform once its GL context is current
// and owned by the app next to the window; every call needs that context current. The header
// keeps GL out so the app can hold one without seeing GL.
#include "engine/render/RenderFrame.h"

#include <memory>
#include <vector>

namespace engine::gl {

struct GlRenderStats {
    size_t drawCalls = 0;
    size_t shadowDrawCalls = 0; // part of drawCalls
    size_t triangles = 0;
    // The UI's text: fonts at one size each, the glyph textures they share and their bytes.
    size_t fontSizes = 0;
    size_t glyphPages = 0;
    size_t glyphBytes = 0;
    int samples = 0;         // multisampling of the 3D passes (0 = off)
    bool edgeFilter = false; // the 3D picture went through the edge filter
};

class GlRenderBackend : public RenderBackend {
public:
    // Null (with a log line) when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderBackend> Create();
    ~GlRenderBackend() override;

    const char* name() const override { return "gl"; }
    void Draw(const RenderFrame& frame) override;
    bool SaveScreenshot(const std::string& path) override;
    size_t lastDrawCalls() const override;

    const GlRenderStats& lastStats() const;
    void SetShadows(bool enabled);
    bool shadows() const;
    // Smooths the 3D picture's edges with this many samples per pixel (0 or 1: off), clamped to
    // what the context offers (without any, the edge filter does it); the UI is drawn over the
    // resolved picture without them.
    void SetMultisample(int samples);
    // The samples the last frame's 3D passes were drawn with (0 when off or not offered).
    int multisample() const;
    // Smooths the 3D picture's edges with one full-screen pass after it (GlSceneTarget): far
    // cheaper than multisampling on software GL. Multisampling, when on, is used instead.
    void SetEdgeFilter(bool on);
    // Whether the last frame's 3D picture went through the edge filter.
    bool edgeFilter() const;
    // Mesa's software rasterisers (llvmpipe, softpipe): every shaded pixel costs CPU time there.
    bool softwareRenderer() const;
    // Blocks until the GPU has finished the frame (benchmarks measure with it).
    void Finish();
    // The last drawn picture as RGBA rows from the top, or empty when nothing was drawn yet.
    std::vector<unsigned char> ReadPixels(int& width, int& height);

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine::gl
