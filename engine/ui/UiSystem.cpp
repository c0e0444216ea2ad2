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

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases())
        c->UpdateLayout();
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

void Collect(GameObject& go, int canvasOrder, ClipState clip, std::vector<UiSystem::DrawnGraphic>& out) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            out.push_back({g, canvasOrder, clip.has,
                           Vec4(clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height)});
    }
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
        if (auto* rt = go.GetComponent<RectTransform>()) {
            const UiRect r = rt->screenRect();
            clip.rect = clip.has ? Intersect(clip.rect, r) : r;
            clip.has = true;
        }
    }
    for (Transform* child : go.transform().children())
        Collect(child->gameObject(), canvasOrder, clip, out);
}
} // namespace

std::vector<UiSystem::DrawnGraphic> UiSystem::GraphicsInDrawOrder() const {
    std::vector<DrawnGraphic> out;
    for (Canvas* c : RootCanvases())
        Collect(c->gameObject(), c->sortingOrder, ClipState{}, out);
    return out;
}

UiDrawList UiSystem::BuildDrawList() const {
    UiDrawList list;
    for (const DrawnGraphic& d : GraphicsInDrawOrder()) {
        UiDrawContext context;
        context.alpha = CanvasGroup::EffectiveAlpha(d.graphic->gameObject());
        if (context.alpha <= 0.0f) continue;
        Canvas* canvas = d.graphic->canvas();
        context.scaleFactor = canvas ? canvas->scaleFactor() : 1.0f;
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

void UiSystem::Register(EventSystem& system) {
    std::erase(m_eventSystems, &system);
    m_eventSystems.push_back(&system);
}

void UiSystem::Unregister(EventSystem& system) {
    std::erase(m_eventSystems, &system);
}

} // namespace engine
