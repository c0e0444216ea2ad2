#pragma once
// StartLocation: what a fresh start of the app opens once the main scene (game state and UI)
// runs: the selected location's scene with its course list (on a first start, the first free
// location). Sits on the game state's object in the main scene, acts once on its first frame
// and then removes itself, so the main scene loaded again later (leaving a location) stays.
// Scripts switch it off for the process so that they start in the main scene as before.
#include "engine/core/Component.h"

class StartLocation : public engine::Component {
public:
    // Process-wide switch; scenario runs turn it off until a script asks for a player's start.
    static inline bool enabled = true;

protected:
    void OnStarted() override;
};
