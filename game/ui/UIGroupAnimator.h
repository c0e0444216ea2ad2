#pragma once
// Runs one UI panel's animation controller (its fade in and out) on the real-time clock, so
// menus keep moving while the game clock is paused. One per animated panel, on the panel's
// scene object; it lives as long as that object. The controller is a shared content asset
// (loaded once per path). It is the host of its runtime, so the controller's state behaviours
// (UIAnimEvents) find the panel through it. The "CanvasGroup.alpha" channel it receives is
// kept as `alpha` and handed to whatever shows the panel through `onAlpha`.
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace UISystem {

class UIGroupAnimator : public engine::Component, public engine::IAnimatorHost {
public:
    static constexpr std::string_view kDefaultController = "animation/ui/GroupFade";

    // Resource path of the controller (authored).
    std::string controller{kDefaultController};

    void VisitFields(engine::FieldArchive& a) override;

    // Built on first use; null when the controller could not be loaded.
    engine::AnimatorRuntime* runtime();
    bool SetBool(std::string_view name, bool value);
    bool SetInt(std::string_view name, int value);
    bool SetTrigger(std::string_view name);
    void Rebind();
    bool HasParameter(std::string_view name);
    bool IsInState(std::string_view stateName);
    float alpha() const { return m_alpha; }
    std::function<void(float)> onAlpha;

    // A controller built in code instead of the authored path (tests, generated panels).
    void UseController(std::shared_ptr<const engine::AnimatorController> shared);

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
    void ApplyCurveValue(const engine::AnimationBinding& binding, float value) override;

    // The controller behind a resource path, loaded once; null (logged) when missing or broken.
    static std::shared_ptr<const engine::AnimatorController> LoadShared(std::string_view path);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    std::unique_ptr<engine::AnimatorRuntime> m_runtime;
    bool m_loadTried = false;
    float m_alpha = 0.0f;
};

} // namespace UISystem
