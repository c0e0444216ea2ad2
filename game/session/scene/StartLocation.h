#pragma once
// StartLocation: whether a start of the app is a player's: through the start scene and the start
// menu, whose start button leads into the stable. Scripts switch it off for the process so that
// they start in the main scene as before. The component on the game state's object only removes
// itself now.
#include "engine/core/Component.h"

class StartLocation : public engine::Component {
public:
    // Process-wide switch; scenario runs turn it off until a script asks for a player's start.
    static inline bool enabled = true;

protected:
    void OnStarted() override;
};
