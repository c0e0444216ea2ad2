/*
 * Works out a widget's rectangle from its anchors, pivot, anchored position and size delta, and
 * writes the resulting local position into its Transform. Setters drop non-finite input, store the
 * value and call SyncTransform, which notes a layout change and walks down the tree, since a
 * child's rectangle depends on its parent's. Sizes are not cached: rect() derives them through the
 * parent chain at each call. The screen queries also use the Transform's matrices, so they rely on
 * positions already synced.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    if (!Finite(v)) return;
    m_anchorMin = v;
    SyncTransform();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (!Finite(v)) return;
    m_anchorMax = v;
    SyncTransform();
}
// Anchored position and size delta stay as they are, so new anchors move or resize the rectangle
// rather than keeping it in place.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (!Finite(min) || !Finite(max)) return;
    m_anchorMin = min;
    m_anchorMax = max;
    SyncTransform();
}
void RectTransform::SetPivot(Vec2 v) {
    if (!Finite(v)) return;
    m_pivot = v;
    SyncTransform();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (!Finite(v)) return;
    m_anchoredPosition = v;
    SyncTransform();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (!Finite(v)) return;
    m_sizeDelta = v;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (!std::isfinite(size) || axis < 0 || axis > 1) return;
    const Vec2 parentSize = parentRect().size();
    Vec2 delta = m_sizeDelta;
    // The anchored span already supplies part of the size and the delta is the rest: under a
    // parent 800 wide with anchors 0.25 and 0.75, a size of 500 needs a delta of 500 - 400 = 100.
    delta[axis] = size - parentSize[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::SetSize(Vec2 size) {
    if (!Finite(size)) return;
    const Vec2 parentSize = parentRect().size();
    SetSizeDelta(size - parentSize * (m_anchorMax - m_anchorMin));
}

void RectTransform::SetRect(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    if (!Finite(anchorMin) || !Finite(anchorMax) || !Finite(anchoredPosition) || !Finite(sizeDelta)) return;
    // Unchanged values return before SyncTransform, so a group that places its children the same
    // way again neither notes a layout change nor walks the subtree.
    if (anchorMin == m_anchorMin && anchorMax == m_anchorMax && anchoredPosition == m_anchoredPosition &&
        sizeDelta == m_sizeDelta)
        return;
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_anchoredPosition = anchoredPosition;
    m_sizeDelta = sizeDelta;
    SyncTransform();
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(const Vec3& s) {
    transform().SetLocalScale(s);
}
float RectTransform::rotation() const {
    return transform().localEulerAngles().z;
}
void RectTransform::SetRotation(float degrees) {
    transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, degrees));
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : UiRect{};
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    // Stretched over a 200 x 100 parent (anchors 0 and 1) with a size delta of (-20, -10) and a
    // centred pivot, this gives 180 x 90 starting at (-90, -45).
    const Vec2 size = parent.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return UiRect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::rect() const {
    return RectIn(parentRect());
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const UiRect r = rect();
    const Mat4 m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) {
        const Vec4 p = m * Vec4(x, y, 0.0f, 1.0f);
        return Vec2(p.x, p.y);
    };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

UiRect RectTransform::screenRect() const {
    const auto c = GetWorldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    const Mat4 inv = transform().worldToLocalMatrix();
    // The screen point lies on the canvas plane (z = 0 in world space).
    const Vec4 p = inv * Vec4(screenPoint, 0.0f, 1.0f);
    return Vec2(p.x, p.y);
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    const Vec4 p = transform().localToWorldMatrix() * Vec4(local, 0.0f, 1.0f);
    return Vec2(p.x, p.y);
}

// The zero-scale test comes before ScreenToLocal because a collapsed matrix has no inverse.
// Testing in local space lets a rotated widget use the plain rectangle check.
bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    const Vec3 s = transform().lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false; // collapsed: nothing to hit
    return rect().Contains(ScreenToLocal(screenPoint));
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>(true);
}

void RectTransform::SyncTransform() {
    // Every setter and a field load pass here: the next layout pass must see the new rectangle.
    if (isCreated()) transform().NoteLayoutChange();
    const RectTransform* p = parentRectTransform();
    SyncTreeIn(p ? p->rect() : UiRect{}, p != nullptr);
}

void RectTransform::SyncSelf() {
    const RectTransform* p = parentRectTransform();
    SyncSelfIn(p ? p->rect() : UiRect{}, p != nullptr);
}

// Places the parent before its children and hands its rectangle down, so each level is computed
// once. A child without a RectTransform ends the walk on its branch.
void RectTransform::SyncTreeIn(const UiRect& parent, bool hasParentRect) {
    SyncSelfIn(parent, hasParentRect);
    const UiRect own = RectIn(parent);
    for (Transform* child : transform().children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->SyncTreeIn(own, true);
}

void RectTransform::SyncSelfIn(const UiRect& parent, bool hasParentRect) {
    // A root canvas is placed by its Canvas, over the screen.
    if (!hasParentRect && gameObject().GetComponent<Canvas>()) return;
    // The parent's rectangle has its pivot at the origin, the point a child's local position is
    // measured from. A 200 x 100 parent with a centred pivot starts at (-100, -50), so a child
    // anchored to its upper left (0, 1) with an anchored position of (10, -20) lands on (-90, 30).
    const Vec2 aMin = parent.min() + m_anchorMin * parent.size();
    const Vec2 aMax = parent.min() + m_anchorMax * parent.size();
    const Vec2 pivotPos = aMin + (aMax - aMin) * m_pivot + m_anchoredPosition;
    const Vec3& old = transform().localPosition();
    if (old.x != pivotPos.x || old.y != pivotPos.y) transform().SetLocalPosition(Vec3(pivotPos, old.z));
}

void RectTransform::OnCreated() {
    transform().MarkAsWidget();
    SyncTransform();
}

void RectTransform::VisitFields(FieldArchive& a) {
    a("anchorMin", m_anchorMin);
    a("anchorMax", m_anchorMax);
    a("pivot", m_pivot);
    a("anchoredPosition", m_anchoredPosition);
    a("sizeDelta", m_sizeDelta);
    // A load before creation only stores the values; OnCreated then syncs once with them.
    if (a.reading() && isCreated()) SyncTransform();
}

} // namespace engine
