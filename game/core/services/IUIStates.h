#pragma once
// UI states as the game state and the scene flow request them, by typed id. The UI manager
// provides it while it runs; without one (tools, tests of a scene alone) requests go nowhere.
#include "game/core/UIStateTypes.h"

#include <vector>

class IGlobal;

class IUIStates {
public:
    virtual ~IUIStates() = default;
    virtual void SetState(UISystem::UIStateID state, UISystem::UIStateStyle style) = 0;
    // Every UI group, in the manager's order; they take part in the global initialisation.
    virtual std::vector<IGlobal*> Groups() = 0;
};
