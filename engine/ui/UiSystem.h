#pragma once
// The world's UI bookkeeping: the live canvases and event systems, the canvas layout pass and the
// draw list. One per world (UiSystem::Of), kept in the world's services. As a frame stage it runs
// in the input step right after the InputStage (layout, then the current event system's pointer
// work) and again after deferred destruction (layout), so widgets changed during a frame are laid
// out before they are drawn. A pass walks the widget trees only when something it reads changed:
// most frames change nothing between the end of one frame and the start of the next, and many
// change nothing at all.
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

// A hash of values the layout pass reads from public fields, which code may write without a
// setter to raise the world's UI change stamp.
struct LayoutInputsHash {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    void Add(float v);
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
};

// Layout groups, layout elements and fitters: registered with the UiSystem while live, so the
// layout pass sees a change of their public fields.
class LayoutInputs {
public:
    virtual void AddLayoutInputs(LayoutInputsHash& hash) const = 0;

protected:
    ~LayoutInputs() = default;
};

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

    // Places every root canvas over the screen, then lays out their trees unless nothing they
    // depend on changed since the last pass (the world's UI change stamp, the root canvases and
    // the public layout fields), so an unchanged UI costs no walk over its widgets.
    void UpdateLayout();
    // Layout passes that walked the widget trees (for tests and benchmarks).
    uint64_t layoutPasses() const { return m_layoutPasses; }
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
    void Register(const LayoutInputs& inputs);
    void Unregister(const LayoutInputs& inputs);

private:
    uint64_t HashLayoutInputs() const;

    World* m_world = nullptr;
    std::vector<const LayoutInputs*> m_layoutInputs;
    bool m_laidOut = false; // a pass ran and the values below are what it saw
    uint64_t m_laidOutStamp = 0;
    uint64_t m_laidOutInputs = 0;
    std::vector<Canvas*> m_laidOutRoots;
    uint64_t m_layoutPasses = 0;
    std::vector<Canvas*> m_canvases;
    std::vector<EventSystem*> m_eventSystems; // last = current
    uint64_t m_nextRank = 1;
};

} // namespace engine
