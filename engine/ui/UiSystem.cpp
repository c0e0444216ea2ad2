#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>

namespace engine {

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* ui = world.services().Get<UiSystem>()) return *ui;
    Input::Of(world); // the pointer work needs this frame's touches sampled first
    auto ui = std::make_shared<UiSystem>();
    ui->m_world = &world;
    world.services().Provide<UiSystem>(ui);
    world.AddStage(*ui);
    return *ui;
}

void UiSystem::BeforeFrame(World& world) {
    UpdateLayout();
    if (EventSystem* es = currentEventSystem()) es->Process(Input::Of(world));
}

void UiSystem::EndOfFrame(World&) {
    UpdateLayout();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->m_registration < b->m_registration;
    });
    return out;
}

EventSystem* UiSystem::currentEventSystem() const {
    for (auto it = m_eventSystems.rbegin(); it != m_eventSystems.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

void UiSystem::NoteChangedLayoutInputs() {
    for (RegisteredInputs& r : m_layoutInputs) {
        LayoutInputsHash hash;
        r.inputs->AddLayoutInputs(hash);
        if (r.hashed && hash.value == r.hash) continue;
        r.hash = hash.value;
        r.hashed = true;
        r.at->NoteLayoutChange();
    }
}

void UiSystem::UpdateLayout() {
    const std::vector<Canvas*> roots = RootCanvases();
    for (Canvas* c : roots)
        c->PlaceOverScreen();
    NoteChangedLayoutInputs();
    bool walked = false;
    ++m_updates;
    for (Canvas* c : roots) {
        // Every change in a canvas's tree (a widget moving in or out included) raised the stamp
        // of the canvas's transform; a canvas that became a root since has no pass on record.
        const uint64_t stamp = c->transform().uiChangeStamp();
        const bool wasRoot = c->m_rootAtUpdate + 1 == m_updates;
        c->m_rootAtUpdate = m_updates;
        if (m_world && c->m_laidOut && stamp == c->m_laidOutStamp) continue;
        if (!walked) ++m_layoutPasses;
        walked = true;
        ++m_canvasLayouts;
        ++c->m_layoutPasses;
        // A root since the last call lays out whole; otherwise only what changed since its pass.
        if (m_world && c->m_laidOut && wasRoot)
            c->LayOutChanged(c->m_laidOutStamp);
        else
            c->LayOutTree();
        // The stamp from before the pass: a pass that moved something itself runs again at the
        // next call, exactly as when every call ran one, so a layout that takes two passes to
        // settle (a wrapped label's height follows the width its group gave it) still gets both.
        c->m_laidOut = true;
        c->m_laidOutStamp = stamp;
    }
}

namespace {
struct ClipState {
    bool has = false;
    UiRect rect;
};

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const Vec2 lo = glm::max(a.min(), b.min());
    const Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The canvas groups above the object being collected, a level per object that has live ones,
// outermost first; a level with a group that ignores its parents starts the list afresh. Walked
// innermost first when a graphic asks, so the product is the one CanvasGroup::EffectiveAlpha
// makes, without climbing the hierarchy for every graphic.
struct GroupLevel {
    size_t first; // index into GroupStack::alphas
    size_t count;
};
struct GroupStack {
    std::vector<float> alphas;
    std::vector<GroupLevel> levels;
    size_t base = 0; // levels before this are cut off by an ignoring group
    float Product() const {
        float alpha = 1.0f;
        for (size_t l = levels.size(); l-- > base;)
            for (size_t i = 0; i < levels[l].count; ++i)
                alpha *= alphas[levels[l].first + i];
        return alpha;
    }
};

// Pushes the object's live groups; returns whether it pushed a level (and the old base).
bool PushGroups(const GameObject& go, GroupStack& stack, size_t& oldBase) {
    GroupLevel level{stack.alphas.size(), 0};
    bool ignores = false;
    go.ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
        if (!g->enabled()) return true;
        stack.alphas.push_back(std::clamp(g->alpha, 0.0f, 1.0f));
        ++level.count;
        ignores = ignores || g->ignoreParentGroups;
        return true;
    });
    if (level.count == 0) return false;
    oldBase = stack.base;
    stack.levels.push_back(level);
    if (ignores) stack.base = stack.levels.size() - 1;
    return true;
}
void PopGroups(GroupStack& stack, size_t oldBase) {
    stack.alphas.resize(stack.levels.back().first);
    stack.levels.pop_back();
    stack.base = oldBase;
}

// The groups above a root canvas, as the stack would hold them on the way down.
void SeedGroups(const GameObject& canvasObject, GroupStack& stack) {
    std::vector<const GameObject*> above;
    for (const Transform* t = canvasObject.transform().parent(); t; t = t->parent())
        above.push_back(&t->gameObject());
    size_t unused = 0;
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        PushGroups(**it, stack, unused);
}

struct CollectState {
    std::vector<UiSystem::DrawnGraphic>& out;
    GroupStack groups;
};

// `parentActive`: the parent is active in the hierarchy, so this object is when it is itself.
void Collect(GameObject& go, int canvasOrder, ClipState clip, Canvas* canvas, CollectState& state,
             bool parentActive) {
    if (parentActive ? (!go.activeSelf() || go.isDestroyed()) : !go.activeInHierarchy()) return;
    if (Canvas* own = go.GetComponent<Canvas>()) canvas = own;
    size_t oldBase = 0;
    const bool pushed = PushGroups(go, state.groups, oldBase);
    const std::vector<Graphic*> graphics = go.GetComponents<Graphic>();
    if (!graphics.empty()) {
        const float alpha = state.groups.Product();
        for (Graphic* g : graphics) {
            if (!g->isActiveAndEnabled()) continue;
            state.out.push_back({g, canvasOrder, clip.has,
                                 Vec4(clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height), alpha,
                                 canvas});
        }
    }
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
        if (auto* rt = go.GetComponent<RectTransform>()) {
            const UiRect r = rt->screenRect();
            clip.rect = clip.has ? Intersect(clip.rect, r) : r;
            clip.has = true;
        }
    }
    for (Transform* child : go.transform().children())
        Collect(child->gameObject(), canvasOrder, clip, canvas, state, true);
    if (pushed) PopGroups(state.groups, oldBase);
}
} // namespace

std::vector<UiSystem::DrawnGraphic> UiSystem::GraphicsInDrawOrder() const {
    std::vector<DrawnGraphic> out;
    for (Canvas* c : RootCanvases()) {
        CollectState state{out, {}};
        SeedGroups(c->gameObject(), state.groups);
        Collect(c->gameObject(), c->sortingOrder, ClipState{}, c, state, false);
    }
    return out;
}

UiDrawList UiSystem::BuildDrawList() const {
    UiDrawList list;
    const Canvas* scaled = nullptr;
    float scale = 1.0f;
    for (const DrawnGraphic& d : GraphicsInDrawOrder()) {
        UiDrawContext context;
        context.alpha = d.alpha;
        if (context.alpha <= 0.0f) continue;
        if (d.canvas != scaled) {
            scaled = d.canvas;
            scale = d.canvas ? d.canvas->scaleFactor() : 1.0f;
        }
        context.scaleFactor = scale;
        context.canvasOrder = d.canvasOrder;
        context.hasClip = d.hasClip;
        context.clip = d.clip;
        if (d.hasClip && (d.clip.z <= 0.0f || d.clip.w <= 0.0f)) continue; // clipped away entirely
        d.graphic->Populate(list, context);
    }
    return list;
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) != m_canvases.end()) return;
    if (canvas.m_registration == 0) canvas.m_registration = m_nextRank++;
    m_canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
}

void UiSystem::Register(const LayoutInputs& inputs, const Transform& at) {
    for (const RegisteredInputs& r : m_layoutInputs)
        if (r.inputs == &inputs) return;
    m_layoutInputs.push_back({&inputs, &at});
}

void UiSystem::Unregister(const LayoutInputs& inputs) {
    std::erase_if(m_layoutInputs, [&](const RegisteredInputs& r) { return r.inputs == &inputs; });
}

void UiSystem::Register(EventSystem& system) {
    std::erase(m_eventSystems, &system);
    m_eventSystems.push_back(&system);
}

void UiSystem::Unregister(EventSystem& system) {
    std::erase(m_eventSystems, &system);
}

} // namespace engine
