#pragma once
// What --stats prints: every kReportFrames frames (and once more at the end) the mean frame time,
// split by the frame's steps, with the renderer's draw calls and triangles of the last frame.
// Window runs are what it is for; a headless run reports the steps with no draws. Owned by the
// AppHost; reads the world's step times, which it turns on.
#include "engine/core/World.h"

#include <cstddef>
#include <string>

namespace engine::gl {
class GlRenderBackend;
}

class FrameStats {
public:
    static constexpr int kReportFrames = 120;

    // `gl` may be null (headless).
    explicit FrameStats(const engine::gl::GlRenderBackend* gl) : m_gl(gl) {}

    // One frame done: its wall seconds from input to present, and the world's step times.
    void Add(double frameSeconds, const engine::World::StepTimes& steps);
    // Prints what was gathered since the last report (nothing when no frame was).
    void Report();
    // The report line for what was gathered (for tests and Report).
    std::string Line() const;

private:
    const engine::gl::GlRenderBackend* m_gl;
    int m_frames = 0;
    bool m_firstSeen = false;
    double m_frame = 0;
    double m_worst = 0;
    engine::World::StepTimes m_sum;
};
