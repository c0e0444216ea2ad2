#pragma once
// The player's settings as the game reads them: the sound switch and its changes, and the
// tutorial switch. The settings
// Part provides it; the default reads the stored switch (on when never set).
#include "engine/core/Event.h"

class IGameSettings {
public:
    virtual ~IGameSettings() = default;
    virtual bool soundsEnabled() const = 0;
    virtual engine::Event<bool>& SoundsEnabledEvent() = 0;
    // Off: no tutorial step is started. Settings without the switch keep tutorials on.
    virtual bool tutorialsEnabled() const { return true; }
};
