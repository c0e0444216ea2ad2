#pragma once
// Where the 3D passes of a frame draw, and how their picture reaches the window. Edges are smoothed
// one of two ways. Multisampling draws several samples per pixel and resolves them with a blit: the
// best picture with a GPU, but a software rasteriser pays for every sample (four cost about three
// frames). The edge filter draws the picture once per pixel into a texture and copies it into the
// window through one full-screen pass that softens each pixel on an edge towards its neighbour
// across it (a meadow ride frame: about 60 million instructions on llvmpipe against some 105 for
// the picture itself, where four samples cost 2.4 frames): cheap enough for software GL. Either way the UI is
// drawn afterwards straight into the window, so text and buttons stay crisp. Frames without a 3D picture
// (menus) draw straight into the window and pay for neither. Owned by the GL backend; every call needs its
// context current.
#include "engine/render/gl/GlResources.h"

namespace engine::gl {

class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Samples per pixel for multisampling (0 or 1: off), clamped to what the context offers; when
    // on, it is used instead of the edge filter.
    void SetMultisample(int samples) { m_samplesWanted = samples > 1 ? samples : 0; }
    void SetEdgeFilter(bool on) { m_filterWanted = on; }

    // The framebuffer the 3D passes of this frame draw into (0: the window's own), bound.
    unsigned Begin(int width, int height, bool has3d);
    // Brings the 3D picture into the window's framebuffer, which is left bound.
    void End();

    // How the last frame's 3D picture was smoothed: its samples (0: not multisampled) and whether
    // the edge filter ran.
    int samples() const { return m_lastSamples; }
    bool filtered() const { return m_lastFiltered; }

private:
    unsigned MultisampleTarget(int width, int height);
    unsigned FilterTarget(int width, int height);
    // Makes the framebuffer of the colour and depth buffers; false when this GL cannot use it.
    bool Attach(const char* what);
    bool FilterProgramReady();
    void Free();

    int m_samplesWanted = 0;
    bool m_filterWanted = false;
    bool m_filterBroken = false; // the filter's program or target cannot be made on this GL
    bool m_filterTried = false;
    GlProgram m_filter;
    unsigned m_emptyVao = 0; // the full-screen pass makes its triangle from the vertex index
    int m_width = 0, m_height = 0, m_samples = 0; // of the current target
    unsigned m_fbo = 0, m_color = 0, m_depth = 0;
    bool m_colorIsTexture = false;
    unsigned m_bound = 0;
    int m_lastSamples = 0;
    bool m_lastFiltered = false;
};

} // namespace engine::gl
