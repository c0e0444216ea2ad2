#pragma once
// The notices a panel's controller sends back to the panel: placed on controller states, one
// behaviour class per notice type (registered as "UIAnimEvents.<type>", e.g.
// "UIAnimEvents.leftHide"). Entering a state delivers `hidden` and `selected`; leaving a state
// delivers every type except `hidden` (so `selected` arrives on both). The receiver is the
// IAnimEventsListener on the scene object of the controller's host. Owned by the runtime.
#include "engine/animation/StateBehaviour.h"
#include "game/core/UIStateTypes.h"

namespace UISystem {

class IAnimEventsListener {
public:
    virtual ~IAnimEventsListener() = default;
    virtual void OnAnimEvent(UIAnimEventType type) = 0;
};

class UIAnimEvents : public engine::StateBehaviour {
public:
    explicit UIAnimEvents(UIAnimEventType type) : animEvent(type) {}
    UIAnimEventType animEvent;

    void OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
    void OnStateExit(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                     int layer) override;

    // Registers one behaviour name per notice type (once per process).
    static void RegisterAll();

private:
    void Deliver(engine::AnimatorRuntime& animator) const;
};

} // namespace UISystem
