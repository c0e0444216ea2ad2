#pragma once
// The world's UI bookkeeping: the live canvases and event systems, the canvas layout pass and the
// draw list. One per world (UiSystem::Of), kept in the world's services. As a frame stage it runs
// in the input step right after the InputStage (layout, then the current event system's pointer
// work) and again after deferred destruction (layout), so widgets changed during a frame are laid
// out before they are drawn. A pass walks a canvas's widget tree only when something it reads in
// that tree changed: most frames change nothing between the end of one frame and the start of
// the next, many change nothing at all, and most that do change one screen (a HUD's timer) while
// the others stand still.
#include "engine/core/FrameStage.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class GameObject;
class Graphic;
class Transform;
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

    // Places every root canvas over the screen, then lays out the trees of those whose inputs
    // changed since their last pass (the UI change stamp of the canvas's own transform, which
    // every change below it raises, and the public layout fields of its widgets), so an
    // unchanged canvas costs no walk over its widgets and a change in one canvas lays out no
    // other. Also the way to have the layout right between frames, after changing widgets.
    void UpdateLayout();
    // Calls of UpdateLayout that walked a widget tree, and the canvas trees walked in all (for
    // tests and benchmarks; Canvas::layoutPasses counts one canvas's).
    uint64_t layoutPasses() const { return m_layoutPasses; }
    uint64_t canvasLayouts() const { return m_canvasLayouts; }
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
    // `at`: the transform of the component that has them, whose canvas a change lays out.
    void Register(const LayoutInputs& inputs, const Transform& at);
    void Unregister(const LayoutInputs& inputs);

private:
    // Turns a changed hash of public fields into a UI change of the transform that has them.
    void NoteChangedLayoutInputs();

    struct RegisteredInputs {
        const LayoutInputs* inputs;
        const Transform* at;
        uint64_t hash = 0;
        bool hashed = false; // no pass saw it yet
    };
    World* m_world = nullptr;
    std::vector<RegisteredInputs> m_layoutInputs;
    uint64_t m_layoutPasses = 0;
    uint64_t m_canvasLayouts = 0;
    uint64_t m_updates = 0; // UpdateLayout calls
    std::vector<Canvas*> m_canvases;
    std::vector<EventSystem*> m_eventSystems; // last = current
    uint64_t m_nextRank = 1;
};

} // namespace engine
