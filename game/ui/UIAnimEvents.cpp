/*
 * Relays animation state changes to the panel behind the controller. Each behaviour carries one
 * notice type, the enter and exit hooks decide whether it fires on that edge, and Deliver looks up
 * the listener at that moment.
 */
#include "game/ui/UIAnimEvents.h"

#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/GameObject.h"

#include <string>

namespace UISystem {

void UIAnimEvents::OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo&, int) {
    if (animEvent == UIAnimEventType::hidden || animEvent == UIAnimEventType::selected) Deliver(animator);
}

void UIAnimEvents::OnStateExit(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo&, int) {
    if (animEvent != UIAnimEventType::hidden) Deliver(animator);
}

void UIAnimEvents::Deliver(engine::AnimatorRuntime& animator) const {
    auto* host = dynamic_cast<engine::Component*>(animator.host());
    // A host that is no component, or is already destroyed, drops the notice silently.
    if (!host || host->isDestroyed()) return;
    if (auto* listener = host->gameObject().GetComponent<IAnimEventsListener>())
        listener->OnAnimEvent(animEvent);
}

void UIAnimEvents::RegisterAll() {
    for (const auto& entry : engine::EnumEntries<UIAnimEventType>()) {
        // Captured by value, so the factory does not depend on the loop variable when it runs
        // later.
        const UIAnimEventType type = entry.value;
        engine::StateBehaviourRegistry::Register("UIAnimEvents." + std::string(entry.name),
                                                 [type] { return std::make_unique<UIAnimEvents>(type); });
    }
}

} // namespace UISystem
