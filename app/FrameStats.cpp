/*
 * Sums frame timings into batches and prints each batch as one line of text. Add gathers a frame
 * and calls Report when the batch is full; Report prints what Line formats, then clears the sums.
 * Line changes nothing, so it can be read in mid-batch. Times are means over the batch, while the
 * draw counts are the renderer's latest.
 */
#include "app/FrameStats.h"

#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cstdio>

void FrameStats::Add(double frameSeconds, const engine::World::StepTimes& s) {
    // The mark a start-up measurement waits for (BM_StartToFirstFrame): the first frame is out.
    if (!m_firstSeen) {
        // Report does not clear this flag, so the mark comes out once per object, not once per
        // batch.
        m_firstSeen = true;
        std::printf("stats: first frame\n");
        std::fflush(stdout);
    }
    ++m_frames;
    m_frame += frameSeconds;
    m_worst = std::max(m_worst, frameSeconds);
    m_sum.input += s.input;
    m_sum.starts += s.starts;
    m_sum.physics += s.physics;
    m_sum.frameHooks += s.frameHooks;
    m_sum.routines += s.routines;
    m_sum.animation += s.animation;
    m_sum.afterFrame += s.afterFrame;
    m_sum.endOfFrame += s.endOfFrame;
    m_sum.render += s.render;
    if (m_frames >= kReportFrames) Report();
}

std::string FrameStats::Line() const {
    if (m_frames == 0) return {};
    // The sums are in seconds: 120 frames totalling 1.8 s give k = 8.33 and a mean of 15 ms. The
    // return above keeps the divisor from being zero.
    const double k = 1000.0 / m_frames; // mean milliseconds
    size_t draws = 0, shadowDraws = 0, triangles = 0, fontSizes = 0, glyphPages = 0, glyphKiB = 0;
    int samples = 0;
    if (m_gl) {
        const engine::gl::GlRenderStats& s = m_gl->lastStats();
        draws = s.drawCalls;
        shadowDraws = s.shadowDrawCalls;
        triangles = s.triangles;
        fontSizes = s.fontSizes;
        glyphPages = s.glyphPages;
        glyphKiB = s.glyphBytes / 1024;
        samples = s.samples;
    }
    char line[640];
    std::snprintf(line, sizeof line,
                  "stats: %d frames, frame %.2f ms (worst %.2f): input %.2f, starts %.2f, physics %.2f, "
                  "frame hooks %.2f, routines %.2f, animation %.2f, after-frame %.2f, end of frame %.2f, "
                  "render %.2f; draw calls %zu (shadow %zu), triangles %zu, samples %d; glyph pages %zu "
                  "(%zu KiB) for %zu font sizes",
                  m_frames, m_frame * k, m_worst * 1000.0, m_sum.input * k, m_sum.starts * k,
                  m_sum.physics * k, m_sum.frameHooks * k, m_sum.routines * k, m_sum.animation * k,
                  m_sum.afterFrame * k, m_sum.endOfFrame * k, m_sum.render * k, draws, shadowDraws, triangles,
                  samples, glyphPages, glyphKiB, fontSizes);
    return line;
}

void FrameStats::Report() {
    // Reached when a run stops just after a full batch: Add has already printed and cleared it.
    if (m_frames == 0) return;
    std::printf("%s\n", Line().c_str());
    std::fflush(stdout);
    m_frames = 0;
    m_frame = 0;
    m_worst = 0;
    m_sum = {};
}
