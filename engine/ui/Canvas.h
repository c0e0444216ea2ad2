#pragma once
// The root of a screen of widgets, drawn over the 3D view: it maps canvas units to screen pixels
// with a scale factor and sorts against other canvases by sortingOrder. A component on the root
// object of a widget tree (which also carries a RectTransform, added on creation when missing);
// a Canvas below another Canvas is only a rectangle of its parent's tree. Registered with the
// world's UiSystem while live.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr auto EnumNameTable(CanvasScaleMode) {
    using enum CanvasScaleMode;
    return EnumTable<CanvasScaleMode>(
        {{ConstantPixelSize, "ConstantPixelSize"}, {ScaleWithScreenSize, "ScaleWithScreenSize"}});
}
HOOFLINE_FIELD_ENUM(CanvasScaleMode)

class Canvas : public Component {
public:
    // ScaleWithScreenSize: the reference resolution fills the screen, blending the width and the
    // height ratio by matchWidthOrHeight (0 = width, 1 = height) on a logarithmic scale.
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // ConstantPixelSize: canvas units per pixel are fixed at this.
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The screen in pixels as the canvas last saw it.
    Vec2 screenSize() const;
    // True when no Canvas is above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform& rectTransform() const;

    // Places the root rectangle over the screen and runs layout groups and fitters below it.
    void UpdateLayout();
    // The two halves of it: the root over the screen (cheap, every pass), then the tree.
    void PlaceOverScreen();
    void LayOutTree();
    // LayOutTree for what changed since the UI change stamp `since`: the subtrees of the widgets
    // that changed, each widened to the groups above it that place it (see LayOutChanged).
    void LayOutChanged(uint64_t since);
    // Passes of the UiSystem that laid out this canvas's tree (for tests and benchmarks).
    uint64_t layoutPasses() const { return m_layoutPasses; }

    void VisitFields(FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class UiSystem;
    uint64_t m_registration = 0; // creation rank among canvases, ties of sortingOrder
    bool m_laidOut = false;      // a UiSystem pass laid out this tree as a root canvas...
    uint64_t m_laidOutStamp = 0; // ...when the tree's UI change stamp was this
    uint64_t m_rootAtUpdate = 0; // the UiSystem's last update that had it as a root canvas
    uint64_t m_layoutPasses = 0;
};

} // namespace engine
