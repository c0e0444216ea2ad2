#pragma once
// Backend for tests and headless runs: keeps a copy of the last frame and counts what would have
// been drawn. Owned by whoever created it (a test fixture or the headless app).
#include "engine/render/RenderFrame.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    void Draw(const RenderFrame& frame) override;
    bool SaveScreenshot(const std::string& path) override;
    size_t lastDrawCalls() const override { return m_lastDrawCalls; }

    int framesDrawn() const { return m_frames; }
    const RenderFrame& lastFrame() const { return m_last; }
    // Names of the objects whose meshes were drawn in the last frame, all passes, in draw order.
    std::vector<std::string> DrawnObjectNames() const;
    const UiDrawList& lastUi() const { return m_ui; }

private:
    RenderFrame m_last;
    UiDrawList m_ui;
    int m_frames = 0;
    size_t m_lastDrawCalls = 0;
};

} // namespace engine
