#pragma once
// The world's UI bookkeeping: the live canvases and event systems, the canvas layout pass and the
// draw list. One per world (UiSystem::Of), kept in the world's services. As a frame stage it runs
// in the input step right after the InputStage (layout, then the current event system's pointer
// work) and again after deferred destruction (layout), so widgets changed during a frame are laid
// out before they are drawn.
#include "engine/core/FrameStage.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class GameObject;
class Graphic;
class World;

class UiSystem : public FrameStage {
public:
    static constexpr int kOrder = -190; // after InputStage::kOrder
    static UiSystem& Of(World& world);

    int order() const override { return kOrder; }
    void BeforeFrame(World& world) override;
    void EndOfFrame(World& world) override;

    // Root canvases, in draw order (sortingOrder, then the order they were first enabled).
    std::vector<Canvas*> RootCanvases() const;
    EventSystem* currentEventSystem() const;

    // Runs the layout pass of every root canvas.
    void UpdateLayout();
    // Everything the live canvases draw, in draw order.
    UiDrawList BuildDrawList() const;
    // Live graphics of the root canvases in draw order (the last is the topmost).
    struct DrawnGraphic {
        Graphic* graphic;
        int canvasOrder;
        bool hasClip;
        Vec4 clip;
        float alpha = 1.0f;       // what CanvasGroup::EffectiveAlpha answers for its object
        Canvas* canvas = nullptr; // what Graphic::canvas answers
    };
    std::vector<DrawnGraphic> GraphicsInDrawOrder() const;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(EventSystem& system);
    void Unregister(EventSystem& system);

private:
    std::vector<Canvas*> m_canvases;
    std::vector<EventSystem*> m_eventSystems; // last = current
    uint64_t m_nextRank = 1;
};

} // namespace engine
