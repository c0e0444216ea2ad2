#pragma once
// WheelEvents: what the wheel of fortune announces to the booster panel beside it (shown or
// hidden, a spin started or stopped). The panel sits above the wheel in the economy's folders,
// so the wheel raises these and never names the panel; BoosterInventory names the same events.
#include "engine/core/Event.h"

struct WheelEvents {
    // Process-wide, like the panel's other events; may be raised with no subscriber.
    // A spin started; true when it is a retry.
    static inline engine::Event<bool> OnSpinStarted;
    static inline engine::Event<> OnSpinStopped;
    static inline engine::Event<bool> OnShown;
};
