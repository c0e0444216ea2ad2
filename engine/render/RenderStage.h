#pragma once
// The renderer's place in the frame: at the render step it gathers the live cameras, lights,
// mesh renderers, line renderers and particle systems of its world into a RenderFrame, takes the
// draw list of the world's UI (when it has one) under which the world's labels (WorldText) go,
// plus anything added through onBuildUi, hands
// both to the backend, services a pending screenshot and presents. Owned by the app (or a test), added with
// World::AddStage; the backend must outlive it.
#include "engine/core/Event.h"
#include "engine/core/FrameStage.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <string>

namespace engine {

class RenderStage : public FrameStage {
public:
    static constexpr int kOrder = 1000;

    explicit RenderStage(RenderBackend& backend) : m_backend(&backend) {}

    int order() const override { return kOrder; }
    void Render(World& world) override;

    RenderBackend& backend() const { return *m_backend; }
    void SetBackend(RenderBackend& backend) { m_backend = &backend; }
    // Called after each drawn frame (the platform swaps buffers here).
    void SetPresenter(std::function<void()> present) { m_present = std::move(present); }

    // The UI of the frame being drawn: the world's canvases first, then overlays added here.
    Event<UiDrawList&> onBuildUi;

    // Writes a PNG of the next frame drawn (before it is presented). The answer arrives through
    // onScreenshotSaved(path, ok).
    void RequestScreenshot(std::string path) { m_pendingShot = std::move(path); }
    Event<const std::string&, bool> onScreenshotSaved;
    // Draws the world as it is now and writes it at once (end of a scenario, --frames N).
    bool SaveScreenshot(World& world, const std::string& path);

    RenderFrame BuildFrame(World& world) const;

private:
    void DrawNow(World& world);

    RenderBackend* m_backend;
    std::function<void()> m_present;
    UiDrawList m_ui;
    std::string m_pendingShot;
    mutable bool m_warnedNoCamera = false;
};

} // namespace engine
