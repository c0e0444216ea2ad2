#pragma once
// Automatic placement of a widget's active children: in a row (HorizontalLayoutGroup), a column
// (VerticalLayoutGroup) or a grid of fixed cells (GridLayoutGroup, in GridLayoutGroup.h). Groups
// run in the canvas layout pass (UiSystem, every frame, or Canvas::UpdateLayout on demand): the
// children's anchors are set to the group's upper left and their anchored positions and sizes
// written. They also report a preferred size (children plus padding and spacing) for fitters.
// Children with a LayoutElement whose ignoreLayout is set are left alone.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace engine {

class RectTransform;

struct UiPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    void VisitFields(FieldArchive& a);
};

// Registers a live layout component's public fields with the UiSystem (see LayoutInputs).
class LayoutInputsComponent : public Component, public LayoutInputs {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// Optional sizes a child offers to its group.
class LayoutElement : public LayoutInputsComponent {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f; // -1 = not set
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
    void VisitFields(FieldArchive& a) override;
    void AddLayoutInputs(LayoutInputsHash& hash) const override;
};

// Sizes of one rectangle as layout sees them.
struct LayoutSizes {
    float minWidth = 0.0f, preferredWidth = 0.0f, flexibleWidth = 0.0f;
    float minHeight = 0.0f, preferredHeight = 0.0f, flexibleHeight = 0.0f;
};

class LayoutGroup : public LayoutInputsComponent {
public:
    UiPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    void AddLayoutInputs(LayoutInputsHash& hash) const override;

    // Places the children inside this rectangle.
    virtual void SetLayout() = 0;
    // Preferred size of the whole group at its current rectangle.
    virtual LayoutSizes CalculateSizes() const = 0;

    // The children the group places, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // What a child asks for: LayoutElement values over the size of its graphics or group.
    static LayoutSizes SizesOf(const RectTransform& rt);

    void VisitFields(FieldArchive& a) override;

protected:
    // Puts a child with its upper-left corner at (x, y) from the group's upper left, y downwards.
    static void PlaceChild(RectTransform& child, float x, float y, float width, float height);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    LayoutSizes CalculateSizes() const override;
    void VisitFields(FieldArchive& a) override;
    void AddLayoutInputs(LayoutInputsHash& hash) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine
