/*
 * Counts and keeps submitted frames instead of drawing them, so names and totals can be queried
 * afterwards.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/Log.h"

namespace engine {

size_t RenderFrame::drawCallEstimate() const {
    size_t n = 0;
    // All particles of a pass count as one batch: 3 meshes, 2 lines and 50 particles give 6.
    for (const CameraPass& p : passes)
        n += p.meshes.size() + p.lines.size() + (p.particles.empty() ? 0 : 1);
    if (ui) n += ui->items.size();
    return n;
}

void NullRenderBackend::Draw(const RenderFrame& frame) {
    m_last = frame;
    m_ui = frame.ui ? *frame.ui : UiDrawList{};
    // The caller's list is valid only during Draw, so the kept frame points at the copy.
    m_last.ui = &m_ui;
    m_lastDrawCalls = frame.drawCallEstimate();
    ++m_frames;
}

bool NullRenderBackend::SaveScreenshot(const std::string& path) {
    Log::Warning("Screenshot '" + path + "' not written: the null renderer has no pixels");
    return false;
}

std::vector<std::string> NullRenderBackend::DrawnObjectNames() const {
    std::vector<std::string> out;
    for (const CameraPass& p : m_last.passes)
        for (const MeshDraw& d : p.meshes)
            out.push_back(d.objectName);
    return out;
}

} // namespace engine
