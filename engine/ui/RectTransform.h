#pragma once
// A widget's rectangle, relative to its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of its own rectangle), anchored position (pivot relative to the anchor
// reference point) and size delta (size minus the anchored span). A component on the widget's
// object; the object's engine Transform stays the single source of its placement: every change
// here writes the Transform's local position (and the children's, whose rectangles depend on
// this one), so Transform::position() of a widget is its pivot in screen pixels (origin
// bottom-left) and rotation and scale are the Transform's own. Values are canvas units; the root
// Canvas scales them to pixels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class Canvas;

// Axis-aligned rectangle: x, y of the lower-left corner, width, height.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const UiRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    const Vec2& anchorMin() const { return m_anchorMin; }
    const Vec2& anchorMax() const { return m_anchorMax; }
    const Vec2& pivot() const { return m_pivot; }
    const Vec2& anchoredPosition() const { return m_anchoredPosition; }
    const Vec2& sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Keeps the anchors and sets the size along one axis (0 = x, 1 = y) or both.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(Vec2 size);
    // All four at once (layout groups), with a single Transform update.
    void SetRect(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);

    // Scale and rotation are the Transform's; these forward for convenience.
    Vec3 localScale() const;
    void SetLocalScale(const Vec3& s);
    // Degrees about the screen normal (counter-clockwise).
    float rotation() const;
    void SetRotation(float degrees);

    // The rectangle in its own space: the pivot is the origin.
    UiRect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent rectangle this one is laid out in (the canvas root's for the top widget).
    UiRect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Axis-aligned screen-pixel bounds of the corners.
    UiRect screenRect() const;
    Vec2 screenCenter() const { return screenRect().center(); }
    // Whether a screen point lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Screen pixels to this rectangle's own space (pivot at the origin) and back.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    Vec2 LocalToScreen(Vec2 local) const;

    // The nearest Canvas on this object or above.
    Canvas* canvas() const;

    // Writes this rectangle's local position into the Transform, then the children's.
    void SyncTransform();
    // Only this one's (the layout pass walks the live tree itself).
    void SyncSelf();
    // The rectangle it has inside a parent rectangle, and the same sync given that rectangle
    // (walks down a tree without looking each parent up again).
    UiRect RectIn(const UiRect& parent) const;
    void SyncSelfIn(const UiRect& parent, bool hasParentRect);
    void SyncTreeIn(const UiRect& parent, bool hasParentRect);

    void VisitFields(FieldArchive& a) override;

protected:
    void OnCreated() override;

private:
    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
};

} // namespace engine
