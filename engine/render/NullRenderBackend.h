#pragma once
// Backend for tests and headless runs: keeps a copy of the last frame and counts what would have
// been drawn. A headless run that reads nothing from the picture turns keeping off, and then the
// render stage builds no frame at all (it only counts frames). Owned by whoever created it (a
// test fixture or the headless app).
#include "engine/render/RenderFrame.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    FrameDetail frameDetail() const override {
        return m_keepFrames ? FrameDetail::Inspect : FrameDetail::None;
    }
    // On by default; off, the last frame and UI read as empty.
    void SetKeepFrames(bool keep) { m_keepFrames = keep; }
    bool keepsFrames() const { return m_keepFrames; }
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
    bool m_keepFrames = true;
    size_t m_lastDrawCalls = 0;
};

} // namespace engine
