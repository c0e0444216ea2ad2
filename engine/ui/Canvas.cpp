#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Fitters first (they size the object itself), then the group places the children, then each
// child's own subtree: a parent's layout is final before its children are laid out.
// `parentActive`: the parent is active in the hierarchy, so the object is when it is itself (no
// walk to the root for every widget).
void LayoutSubtree(GameObject& go, bool parentActive = false) {
    if (parentActive ? (!go.activeSelf() || go.isDestroyed()) : !go.activeInHierarchy()) return;
    go.ForEachComponent<ContentSizeFitter>([](ContentSizeFitter* f) {
        if (f->enabled()) f->Apply();
        return true;
    });
    go.ForEachComponent<LayoutGroup>([](LayoutGroup* g) {
        if (g->enabled()) g->SetLayout();
        return true;
    });
    for (Transform* child : go.transform().children())
        LayoutSubtree(child->gameObject(), true);
}
void SyncLiveTree(RectTransform& rt, const UiRect& parent, bool hasParentRect) {
    if (!rt.gameObject().activeSelf()) return;
    rt.SyncSelfIn(parent, hasParentRect);
    const UiRect own = rt.RectIn(parent);
    for (Transform* child : rt.transform().children())
        if (auto* c = child->gameObject().GetComponent<RectTransform>()) SyncLiveTree(*c, own, true);
}
} // namespace

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    if (root != this) return root->scaleFactor();
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return std::isfinite(constantScaleFactor) && constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    const Vec2 screen = screenSize();
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::screenSize() const {
    return Input::Of(world()).screenSize();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform& Canvas::rectTransform() const {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

void Canvas::UpdateLayout() {
    PlaceOverScreen();
    LayOutTree();
}

void Canvas::PlaceOverScreen() {
    RectTransform& rt = rectTransform();
    if (isRootCanvas()) {
        // The root rectangle covers the screen in canvas units, lower-left corner at the origin.
        const float scale = scaleFactor();
        const Vec2 size = screenSize() / scale;
        if (rt.anchorMin() != Vec2(0.0f) || rt.anchorMax() != Vec2(0.0f) || rt.pivot() != Vec2(0.0f) ||
            rt.anchoredPosition() != Vec2(0.0f) || rt.sizeDelta() != size) {
            rt.SetAnchors(Vec2(0.0f), Vec2(0.0f));
            rt.SetPivot(Vec2(0.0f));
            rt.SetAnchoredPosition(Vec2(0.0f));
            rt.SetSizeDelta(size);
        }
        Transform& t = transform();
        const Transform* parent = t.parent();
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
        const Vec3 wanted(scale / (parentScale.x != 0.0f ? parentScale.x : 1.0f),
                          scale / (parentScale.y != 0.0f ? parentScale.y : 1.0f),
                          1.0f / (parentScale.z != 0.0f ? parentScale.z : 1.0f));
        if (t.localScale() != wanted) t.SetLocalScale(wanted);
        if (t.position() != Vec3(0.0f)) t.SetPosition(Vec3(0.0f));
        if (t.rotation() != QuatIdentity()) t.SetRotation(QuatIdentity());
    }
}

void Canvas::LayOutTree() {
    RectTransform& rt = rectTransform();
    // Widgets moved into the tree since the last pass (a copied template, a reparented row)
    // still carry the local position of their old place. Hidden screens wait until shown.
    if (gameObject().activeInHierarchy()) {
        const RectTransform* parent = rt.parentRectTransform();
        SyncLiveTree(rt, parent ? parent->rect() : UiRect{}, parent != nullptr);
    }
    LayoutSubtree(gameObject());
}

namespace {
// The widgets that changed since `since` below `t`, found by following raised stamps down; below
// a changed widget nothing more is needed (its own subtree is laid out whole).
void CollectChanged(Transform& t, uint64_t since, std::vector<Transform*>& out) {
    if (t.uiSelfChangeStamp() > since) {
        out.push_back(&t);
        return;
    }
    for (Transform* child : t.children())
        if (child->uiChangeStamp() > since) CollectChanged(*child, since, out);
}

// What a change at `t` can move: its own subtree (its rectangle places its children), and the
// subtree of every parent whose group places its children by their sizes; a fitter reads a
// group's sizes on its own object, so a group above is all that carries a change upwards.
Transform& LayoutRootOf(Transform& t, const Transform& canvas) {
    Transform* root = &t;
    while (root != &canvas && root->parent() && root->parent()->gameObject().GetComponent<LayoutGroup>())
        root = root->parent();
    return *root;
}

// Lays out one subtree as the whole pass would reach it: synced only where the pass's sync walk
// gets to (active widgets all the way from the canvas), laid out where it is active.
void LayOutSubtreeOf(Transform& root, const Transform& canvas) {
    GameObject& go = root.gameObject();
    if (!go.activeInHierarchy()) return;
    bool synced = true;
    for (const Transform* t = &root; t && synced; t = t == &canvas ? nullptr : t->parent())
        synced = t->gameObject().GetComponent<RectTransform>() != nullptr;
    if (synced)
        if (auto* rt = go.GetComponent<RectTransform>()) {
            const RectTransform* parent = rt->parentRectTransform();
            SyncLiveTree(*rt, parent ? parent->rect() : UiRect{}, parent != nullptr);
        }
    LayoutSubtree(go);
}
} // namespace

void Canvas::LayOutChanged(uint64_t since) {
    Transform& canvas = transform();
    std::vector<Transform*> changed;
    CollectChanged(canvas, since, changed);
    std::vector<Transform*> roots;
    for (Transform* t : changed) {
        Transform& root = LayoutRootOf(*t, canvas);
        if (&root == &canvas) {
            LayOutTree();
            return;
        }
        roots.push_back(&root);
    }
    // A subtree inside another one is laid out with it, and each one once, in tree order.
    std::vector<Transform*> sorted = roots;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<bool> done(sorted.size(), false);
    auto indexOf = [&](const Transform* t) {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
        return it != sorted.end() && *it == t ? static_cast<size_t>(it - sorted.begin()) : sorted.size();
    };
    for (Transform* root : roots) {
        const size_t index = indexOf(root);
        if (done[index]) continue;
        done[index] = true;
        bool inner = false;
        for (const Transform* p = root->parent(); p && !inner && p != canvas.parent(); p = p->parent())
            inner = indexOf(p) != sorted.size();
        if (!inner) LayOutSubtreeOf(*root, canvas);
    }
}

void Canvas::OnCreated() {
    rectTransform();
    UpdateLayout();
}

void Canvas::OnEnabled() {
    UiSystem::Of(world()).Register(*this);
}

void Canvas::OnDisabled() {
    if (auto* ui = world().services().Get<UiSystem>()) ui->Unregister(*this);
}

void Canvas::VisitFields(FieldArchive& a) {
    a("scaleMode", scaleMode);
    a("referenceResolution", referenceResolution);
    a("matchWidthOrHeight", matchWidthOrHeight);
    a("constantScaleFactor", constantScaleFactor);
    a("sortingOrder", sortingOrder);
}

} // namespace engine
