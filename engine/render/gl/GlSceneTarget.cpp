/*
 * Gives the 3D passes an offscreen framebuffer when edge smoothing is wanted and brings its
 * picture to the default framebuffer afterwards. Begin picks multisampling, the edge filter or
 * direct drawing and binds the result; the 3D passes run; End then resolves or filters what Begin
 * bound. The target is kept between frames and rebuilt when its kind or size changes. One colour
 * name serves as either a texture or a renderbuffer, and a flag beside it decides how it is
 * attached, deleted and brought to the screen.
 */
#include "engine/render/gl/GlSceneTarget.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaders.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {

// The empty VAO does not depend on the target's size, so Free leaves it alone and it goes here.
GlSceneTarget::~GlSceneTarget() {
    Free();
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

// Also cleans up a half-built target, since names still at 0 are skipped. The texture flag must be
// read before it is reset, because it selects the matching delete call.
void GlSceneTarget::Free() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_color) {
        if (m_colorIsTexture)
            glDeleteTextures(1, &m_color);
        else
            glDeleteRenderbuffers(1, &m_color);
    }
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_fbo = m_color = m_depth = 0;
    m_colorIsTexture = false;
    m_width = m_height = m_samples = 0;
}

unsigned GlSceneTarget::Begin(int width, int height, bool has3d) {
    m_bound = 0;
    const bool multisample = m_samplesWanted > 1;
    const bool filter = !multisample && m_filterWanted && !m_filterBroken;
    // With a target present, equality here means the wrong kind: multisampling wanted but a
    // texture held, or the filter wanted but a renderbuffer held. A frame without 3D keeps a
    // matching target for later.
    if (m_fbo && ((!multisample && !filter) || multisample == m_colorIsTexture || width != m_width ||
                  height != m_height))
        Free(); // a different kind or size is wanted, or none: give the memory back
    if (has3d && multisample) m_bound = MultisampleTarget(width, height);
    // A GL without multisampling falls back to the filter in the same frame.
    if (has3d && !m_bound && m_filterWanted && !m_filterBroken) m_bound = FilterTarget(width, height);
    // Taken from what was really bound, so a fallback or a frame without 3D reports no samples.
    m_lastSamples = m_bound && !m_colorIsTexture ? m_samples : 0;
    m_lastFiltered = m_bound && m_colorIsTexture;
    // When no target was made this binds 0, and the 3D passes draw straight to the default
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, m_bound);
    return m_bound;
}

void GlSceneTarget::End() {
    // Nothing to bring over: the picture is already in the default framebuffer.
    if (!m_bound) return;
    if (!m_colorIsTexture) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_bound);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The blit averages the samples into one pixel. Source and destination rectangles are the
        // same size, as a multisample resolve requires, and depth is not copied.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    m_filter.Use();
    // The last texel's coordinates: a 1280x720 target gives 1279, 719.
    glUniform2i(m_filter.Uniform("uLast"), m_width - 1, m_height - 1);
    glUniform1i(m_filter.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_color);
    // Core profile refuses to draw without a VAO, even though these three vertices read no buffer.
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Only the depth test is switched back on; blending, culling and the scissor test stay off for
    // whatever draws next.
    glEnable(GL_DEPTH_TEST);
}

unsigned GlSceneTarget::MultisampleTarget(int width, int height) {
    // Begin has already freed a target of another kind or size, so one that still exists fits.
    if (m_fbo) return m_fbo;
    int maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the GL allows 4 gives 4; a limit of 1 or less takes the fallback.
    const int samples = std::min(m_samplesWanted, maxSamples);
    auto fallBack = [this](const char* why) {
        Log::Warning(
            std::string("Render: ") + why +
            (m_filterBroken ? "; edges stay unsmoothed" : "; edges are smoothed by the edge filter"));
        // Free clears the half-built target before the wishes are switched, so Begin can build the
        // filter target in the same frame. With the wanted samples at 0, later frames do not
        // repeat the attempt.
        Free();
        m_samplesWanted = 0;
        m_filterWanted = true;
        return 0u;
    };
    if (samples <= 1) return fallBack("this GL offers no multisampling");
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!Attach("multisampled target")) return fallBack("no multisampled target on this GL");
    m_samples = samples;
    m_width = width;
    m_height = height;
    return m_fbo;
}

unsigned GlSceneTarget::FilterTarget(int width, int height) {
    if (m_fbo) return m_fbo;
    if (!FilterProgramReady()) return 0;
    glGenTextures(1, &m_color);
    // Set before Attach and Free can run, as both use it to tell a texture from a renderbuffer.
    m_colorIsTexture = true;
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!Attach("edge filter target")) {
        Log::Warning("Render: no target for the edge filter on this GL; edges stay unsmoothed");
        Free();
        // Begin tests this flag before coming here, which stops a retry each frame.
        // FilterProgramReady would set it back to false once the program has built.
        m_filterBroken = true;
        return 0;
    }
    m_samples = 0;
    m_width = width;
    m_height = height;
    return m_fbo;
}

bool GlSceneTarget::Attach(const char* what) {
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    if (m_colorIsTexture)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The error check comes first so that pending errors are drained even when the framebuffer is
    // incomplete. It also catches failures of the storage calls made earlier, such as running out
    // of memory.
    return !CheckGlError(what) && complete;
}

// Builds the program at most once, on first need; later calls judge by its id, which stays 0 after
// a failed build.
bool GlSceneTarget::FilterProgramReady() {
    if (!m_filterTried) {
        m_filterTried = true;
        if (m_filter.Build("edge filter", shaders::kEdgeFilterVertex, shaders::kEdgeFilterFragment))
            glGenVertexArrays(1, &m_emptyVao);
        else
            Log::Warning("Render: the edge filter does not build on this GL; edges stay unsmoothed");
    }
    m_filterBroken = m_filter.id() == 0;
    return !m_filterBroken;
}

} // namespace engine::gl
