#pragma once
// A scroll view: the content rectangle moves inside the viewport (itself by default) as the
// pointer drags it, horizontally and/or vertically, clamped to the content's edges or free. The
// normalised position is 0..1 per axis (0 = left / bottom edge shown, 1 = right / top edge).
// The drag handlers are virtual so a derived view can snap or pass drags on.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvents.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Clamped };
constexpr auto EnumNameTable(ScrollMovement) {
    using enum ScrollMovement;
    return EnumTable<ScrollMovement>({{Unrestricted, "Unrestricted"}, {Clamped, "Clamped"}});
}
HOOFLINE_FIELD_ENUM(ScrollMovement)

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none = this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = Vec2(0.0f); }
    bool isDragging() const { return m_dragging; }

    RectTransform& viewRect() const;
    // Content bounds and viewport bounds in the viewport's own space.
    UiRect contentBounds() const;
    UiRect viewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnFrame() override;
    // Moves the content so its anchored position is `position`, clamped when asked; raises
    // onValueChanged when the normalised position changed.
    void SetContentAnchoredPosition(Vec2 position);
    Vec2 ClampOffset(Vec2 anchoredPosition) const;
    // Raises onValueChanged when the normalised position moved since the last notice.
    void NotifyIfMoved();

private:
    Vec2 m_pointerStartLocal{0.0f};
    Vec2 m_contentStart{0.0f};
    Vec2 m_velocity{0.0f};
    Vec2 m_lastNormalized{-1.0f};
    Vec2 m_lastContentPosition{0.0f};
    bool m_dragging = false;
};

} // namespace engine
