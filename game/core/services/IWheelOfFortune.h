#pragma once
// The wheel of fortune as the game state and the booster panel see it. Game finds it on its
// `wheelOfFortune` object, everyone else in the world's services; the wheel Part provides it.
// The default never shows and takes no back press.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

// The wheel's sound requests (same names and numbers as the wheel's).
enum class WheelOfFortuneSoundID : int32_t {
    undef = 0,
    button = 1,
    start = 2,
    stop = 3,
    stopJackpot = 4,
    collect = 5,
    notPossible = 6
};

class IWheelOfFortune {
public:
    virtual ~IWheelOfFortune() = default;
    virtual void Init(bool soundsEnabled) = 0;
    virtual void SetSoundsEnabled(bool enabled) = 0;
    // (reward id, count, screen position the reward flies from)
    virtual engine::Event<const std::string&, int32_t, engine::Vec2>& RewardEvent() = 0;
    virtual engine::Event<bool>& ShowEvent() = 0;
    virtual engine::Event<WheelOfFortuneSoundID>& SoundEvent() = 0;
    // Asks the wheel to show itself (the booster panel's wheel button).
    virtual void Show() {}
    // The wheel's own back handling; true when it took the press.
    virtual bool OnBack() { return false; }
};
