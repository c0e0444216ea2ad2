/*
 * Turns pointer positions and assigned numbers into a stored value and shows it by moving the
 * anchors of the fill and handle rectangles. In both classes, setters and drags end in Set, which
 * rejects non-finite input, clamps, stores, redraws and then raises the event if asked.
 * UpdateVisuals goes from value to anchors through the shared SetSpan. A slider jumps to the
 * pointer, while a scrollbar moves by the pointer's travel.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/FieldArchive.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Anchors spanning [from, to] of the track along the slider's axis and all of the other axis.
void SetSpan(RectTransform& rt, SliderDirection d, float from, float to) {
    // Mirrors the span for directions that grow from the far end: 0 to 0.25 becomes 0.75 to 1. The
    // ends swap roles, so from stays the smaller.
    if (Reversed(d)) {
        const float f = 1.0f - to;
        to = 1.0f - from;
        from = f;
    }
    if (Vertical(d))
        rt.SetAnchors(Vec2(0.0f, from), Vec2(1.0f, to));
    else
        rt.SetAnchors(Vec2(from, 0.0f), Vec2(to, 1.0f));
}
} // namespace

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    // Runs the current value through the new range; the event is raised only if that moves it.
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The range may be given backwards, but std::clamp needs its low bound first.
    const float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
    v = std::clamp(v, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    if (v == m_value) {
        // Same value, but the range may have changed, and with it the fraction shown.
        UpdateVisuals();
        return;
    }
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(m_value);
}

float Slider::normalizedValue() const {
    if (m_maxValue == m_minValue) return 0.0f;
    // Works for a backwards range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    if (!std::isfinite(v)) return;
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) SetSpan(*fill, direction, 0.0f, n);
    if (RectTransform* handle = handleRect.get()) SetSpan(*handle, direction, n, n);
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The track is the fill's parent when there is one, else the slider itself.
    RectTransform* track = &rectTransform();
    if (RectTransform* fill = fillRect.get())
        if (RectTransform* p = fill->parentRectTransform()) track = p;
    const UiRect r = track->rect();
    const Vec2 local = track->ScreenToLocal(screenPoint);
    // Fraction along the track: with r.x = -100 and width 200, a local x of 50 gives 0.75, or 0.25
    // when reversed. A pointer outside the track gives a number outside 0..1, which
    // SetNormalizedValue clamps.
    float t = Vertical(direction) ? (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f)
                                  : (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f);
    if (Reversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

void Slider::VisitFields(FieldArchive& a) {
    Selectable::VisitFields(a);
    a("fillRect", fillRect);
    a("handleRect", handleRect);
    a("direction", direction);
    a("minValue", m_minValue);
    a("maxValue", m_maxValue);
    a("wholeNumbers", m_wholeNumbers);
    float v = m_value;
    a("value", v);
    if (a.reading()) {
        m_value = std::isfinite(v) ? v : 0.0f;
        // Reading raises no event. Before creation the value is only stored, and OnEnabled draws
        // it later.
        if (isCreated()) Set(m_value, false);
    }
}

// ---- Scrollbar ------------------------------------------------------------------------------

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(m_value);
}

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    m_size = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    // The handle travels only the part it does not cover, so it stays inside the track: value 0.5
    // and size 0.2 span 0.4 to 0.6, value 1 spans 0.8 to 1.
    const float from = m_value * (1.0f - m_size);
    SetSpan(*handle, direction, from, from + m_size);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    RectTransform& track = rectTransform();
    const Vec2 now = track.ScreenToLocal(data.position);
    // Both ends of the movement are converted, so the step is in the track's own units.
    const Vec2 before = track.ScreenToLocal(data.position - data.delta);
    const UiRect r = track.rect();
    // Free travel: a track 200 wide with size 0.2 leaves 160, so 16 units move the value by 0.1. A
    // handle filling the track has none, and the division is skipped.
    const float length = (Vertical(direction) ? r.height : r.width) * (1.0f - m_size);
    if (length <= 0.0f) return;
    float step = (Vertical(direction) ? now.y - before.y : now.x - before.x) / length;
    if (Reversed(direction)) step = -step;
    SetValue(m_value + step);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}

void Scrollbar::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

void Scrollbar::VisitFields(FieldArchive& a) {
    Selectable::VisitFields(a);
    a("handleRect", handleRect);
    a("direction", direction);
    float v = m_value, s = m_size;
    a("value", v);
    a("size", s);
    if (a.reading()) {
        m_value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        m_size = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.2f;
        if (isCreated()) UpdateVisuals();
    }
}

} // namespace engine
