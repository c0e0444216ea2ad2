/*
 * Moves a content rectangle inside a view by drag, by inertia or to a normalised position. Drag
 * events record a start and set the content's position; OnFrame measures the speed meanwhile and,
 * with inertia on, carries the content further once the drag ends. These moves all go through
 * SetContentAnchoredPosition, which clamps, holds a locked axis still and reports the change.
 * Bounds are compared in the view's own space.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return *v;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

UiRect ScrollRect::viewBounds() const {
    return viewRect().rect();
}

UiRect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return UiRect{};
    // RectTransform::ScreenToLocal for the four corners, with the view's inverse made once (it
    // runs every frame for every scroll view, and a 4x4 inverse is most of it).
    const Mat4 toView = viewRect().transform().worldToLocalMatrix();
    Vec2 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const Vec2& corner : c->GetWorldCorners()) {
        const Vec4 q = toView * Vec4(corner, 0.0f, 1.0f);
        const Vec2 p(q.x, q.y);
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
    }
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 ScrollRect::normalizedPosition() const {
    const UiRect c = contentBounds(), v = viewBounds();
    Vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = c.size()[axis] - v.size()[axis];
        // Content that fits has no hidden range to divide by, so it reports one end or the other.
        if (hidden <= 0.0f)
            out[axis] = v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
        else
            out[axis] = (v.min()[axis] - c.min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const UiRect cb = contentBounds(), vb = viewBounds();
    Vec2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = cb.size()[axis] - vb.size()[axis];
        if (hidden <= 0.0f) continue;
        // Position p puts the content's lower edge p * hidden below the view's: with a view
        // starting at -50 and 200 hidden, 0.25 asks for -50 - 50 = -100.
        const float wantedMin = vb.min()[axis] - std::clamp(p[axis], 0.0f, 1.0f) * hidden;
        pos[axis] += wantedMin - cb.min()[axis];
    }
    m_velocity = Vec2(0.0f);
    SetContentAnchoredPosition(pos);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition(Vec2(x, normalizedPosition().y));
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition(Vec2(normalizedPosition().x, y));
}

Vec2 ScrollRect::ClampOffset(Vec2 anchoredPosition) const {
    RectTransform* c = content.get();
    if (!c || movementType != ScrollMovement::Clamped) return anchoredPosition;
    // Clamping is worked out on bounds shifted to where the content would be, without moving it.
    const Vec2 shift = anchoredPosition - c->anchoredPosition();
    UiRect cb = contentBounds();
    cb.x += shift.x;
    cb.y += shift.y;
    const UiRect vb = viewBounds();
    Vec2 out = anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        if (cb.size()[axis] <= vb.size()[axis]) {
            // Content that fits does not scroll: keep its upper (or left) edge on the view's.
            const float target =
                axis == 1 ? vb.max()[axis] - cb.max()[axis] : vb.min()[axis] - cb.min()[axis];
            out[axis] += target;
            continue;
        }
        // A gap at one edge is closed by exactly its width: content starting at 20 in a view
        // starting at 0 moves back by 20.
        if (cb.min()[axis] > vb.min()[axis])
            out[axis] += vb.min()[axis] - cb.min()[axis];
        else if (cb.max()[axis] < vb.max()[axis])
            out[axis] += vb.max()[axis] - cb.max()[axis];
    }
    return out;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    position = ClampOffset(position);
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) c->SetAnchoredPosition(position);
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    const Vec2 n = normalizedPosition();
    if (n == m_lastNormalized) return;
    // Stored before raising, so a handler that scrolls again compares with this value and does not
    // repeat the notice.
    m_lastNormalized = n;
    onValueChanged.Raise(n);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    m_velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content.get()) return;
    // From the press point, so the content stays under the finger across the drag threshold.
    m_pointerStartLocal = viewRect().ScreenToLocal(data.pressPosition);
    m_contentStart = content->anchoredPosition();
    m_lastContentPosition = m_contentStart;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!m_dragging || !isActiveAndEnabled() || !content.get()) return;
    const Vec2 local = viewRect().ScreenToLocal(data.position);
    // Measured from the start of the drag rather than the last event, so after a clamp the content
    // moves again only once the pointer is back within range.
    SetContentAnchoredPosition(m_contentStart + (local - m_pointerStartLocal));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is left alone, for OnFrame to use as inertia.
    m_dragging = false;
}

void ScrollRect::OnFrame() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = time().unscaledDeltaTime();
    if (m_dragging) {
        if (dt > 0.0f) {
            const Vec2 v = (c->anchoredPosition() - m_lastContentPosition) / dt;
            // Smooths the speed: a 0.02 s frame goes a fifth of the way to the new sample, and a
            // frame of 0.1 s or more goes all the way.
            m_velocity = m_velocity + (v - m_velocity) * std::min(1.0f, dt * 10.0f);
        }
        m_lastContentPosition = c->anchoredPosition();
    } else if (inertia && m_velocity != Vec2(0.0f) && dt > 0.0f) {
        // Raising the rate to the power dt makes the slowdown independent of frame rate: at 0.135,
        // a speed of 1000 falls to 135 in one second.
        m_velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (glm::length(m_velocity) < 1.0f) m_velocity = Vec2(0.0f);
        const Vec2 wanted = c->anchoredPosition() + m_velocity * dt;
        // Clamped here only to find which axis hit an edge and stop it; the other keeps gliding.
        const Vec2 clamped = ClampOffset(wanted);
        for (int axis = 0; axis < 2; ++axis)
            if (clamped[axis] != wanted[axis]) m_velocity[axis] = 0.0f;
        SetContentAnchoredPosition(wanted);
    } else if (!inertia) {
        m_velocity = Vec2(0.0f);
    }
    // Also catches changes made elsewhere, such as a resized content or view.
    NotifyIfMoved();
}

void ScrollRect::VisitFields(FieldArchive& a) {
    a("content", content);
    a("viewport", viewport);
    a("horizontal", horizontal);
    a("vertical", vertical);
    a("movementType", movementType);
    a("inertia", inertia);
    a("decelerationRate", decelerationRate);
}

} // namespace engine
