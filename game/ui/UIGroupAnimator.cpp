/*
 * Plays a panel's animator controller frame by frame and passes parameter changes and state
 * queries on to it. The calls that need the animator go through runtime(), which builds it on
 * first use and gives null when there is none, so they answer false or do nothing. Controllers
 * come from a cache shared by the whole process, while each component owns its own runtime.
 * Results flow back through ApplyCurveValue, which stores the alpha and passes it on.
 */
#include "game/ui/UIGroupAnimator.h"

#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/Resources.h"

#include <map>

namespace UISystem {

void UIGroupAnimator::VisitFields(engine::FieldArchive& a) {
    a("controller", controller);
}

std::shared_ptr<const engine::AnimatorController> UIGroupAnimator::LoadShared(std::string_view path) {
    // A failed load is cached as null too, so a missing path is logged once and not read again.
    // std::less<> lets find() take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const engine::AnimatorController> loaded;
    if (auto text = engine::Resources::LoadText(path)) {
        loaded = engine::AnimatorControllerLoader::LoadFromString(*text, path).controller;
    } else {
        engine::Log::Error("UIGroupAnimator: controller " + std::string(path) + " not found");
    }
    cache.emplace(std::string(path), loaded);
    return loaded;
}

void UIGroupAnimator::UseController(std::shared_ptr<const engine::AnimatorController> shared) {
    m_loadTried = true;
    m_runtime = std::make_unique<engine::AnimatorRuntime>(std::move(shared));
    m_runtime->SetHost(this);
}

engine::AnimatorRuntime* UIGroupAnimator::runtime() {
    // Panels are told to show or hide while the UI starts, possibly before this component's
    // own creation hook, so the runtime is made on first use.
    if (!m_runtime && !m_loadTried) {
        // Set before loading, so a failed load is not tried again by OnFrame on the next frame.
        m_loadTried = true;
        if (!controller.empty()) UseController(LoadShared(controller));
    }
    return m_runtime && m_runtime->valid() ? m_runtime.get() : nullptr;
}

void UIGroupAnimator::OnCreated() {
    runtime();
}

void UIGroupAnimator::OnFrame() {
    if (auto* r = runtime()) r->Update(time().unscaledDeltaTime());
}

bool UIGroupAnimator::SetBool(std::string_view name, bool value) {
    auto* r = runtime();
    if (!r) return false;
    // Panels treat a trigger like a bool that a transition clears (the popup layer's
    // "hide_instant" is a trigger, every other panel's a bool).
    const int index = r->controller()->FindParameter(name);
    // A negative index means the name is unknown and falls through to SetBool. For a trigger, true
    // arms it and false disarms it.
    if (index >= 0 && r->controller()->parameters[static_cast<size_t>(index)].type ==
                          engine::AnimatorParameterType::Trigger)
        return value ? r->SetTrigger(name) : r->ResetTrigger(name);
    return r->SetBool(name, value);
}
bool UIGroupAnimator::SetInt(std::string_view name, int value) {
    auto* r = runtime();
    return r && r->SetInt(name, value);
}
bool UIGroupAnimator::SetTrigger(std::string_view name) {
    auto* r = runtime();
    return r && r->SetTrigger(name);
}

void UIGroupAnimator::Rebind() {
    if (auto* r = runtime()) r->Rebind();
}

bool UIGroupAnimator::IsInState(std::string_view stateName) {
    auto* r = runtime();
    // Only layer 0 is looked at.
    return r && r->GetCurrentStateInfo(0).IsName(stateName);
}

bool UIGroupAnimator::HasParameter(std::string_view name) {
    auto* r = runtime();
    return r && r->HasParameter(name);
}

void UIGroupAnimator::OnAnimationEvent(const engine::AnimationEvent&) {}

void UIGroupAnimator::ApplyCurveValue(const engine::AnimationBinding& binding, float value) {
    if (binding.path.empty() && binding.property == "CanvasGroup.alpha") {
        // Stored before the callback, so a listener that reads alpha() sees the new value.
        m_alpha = value;
        if (onAlpha) onAlpha(value);
    }
}

} // namespace UISystem
