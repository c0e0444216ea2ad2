/*
 * Declares two widgets that add a value to Selectable's press and tint handling, sharing
 * SliderDirection but no value code. Each keeps its numbers private behind setters, so that the
 * value, the anchors of the referenced rectangles and onValueChanged change together. The public
 * references and direction are plain fields: assigning one moves nothing until the next update of
 * the visuals.
 */
#pragma once
// A value between minValue and maxValue (0..1 by default) that a drag or press on the widget
// sets; the fill rectangle's right edge (or top, or the reverse) and the handle follow it.
// `Scrollbar` is the 0..1 bar whose handle covers `size` of the track.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEnums.h"

namespace engine {

// The value grows from the first named side to the second. A new direction needs a row in
// EnumNameTable and a place in Vertical and Reversed in Slider.cpp.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr auto EnumNameTable(SliderDirection) {
    using enum SliderDirection;
    return EnumTable<SliderDirection>({{LeftToRight, "LeftToRight"},
                                       {RightToLeft, "RightToLeft"},
                                       {BottomToTop, "BottomToTop"},
                                       {TopToBottom, "TopToBottom"}});
}
HOOFLINE_FIELD_ENUM(SliderDirection)

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Raised with the new value after the visuals are updated, and only when the value changed;
    // SetValueWithoutNotify and reading fields stay silent.
    Event<float> onValueChanged;
    // Optional. Its parent, if it has one, is the track that pointer positions are measured
    // against.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool on);
    float value() const { return m_value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 screenPoint);
    // May be greater than m_maxValue; the fraction then grows as the value falls.
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
};

class Scrollbar : public Selectable,
                  public IDragHandler,
                  public IBeginDragHandler,
                  public IInitializePotentialDragHandler {
public:
    Event<float> onValueChanged;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return m_value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Share of the track the handle covers, 0..1.
    float size() const { return m_size; }
    void SetSize(float s);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float m_value = 0.0f;
    float m_size = 0.2f;
};

} // namespace engine
