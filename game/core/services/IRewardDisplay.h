#pragma once
// The flying-reward display: a reward flies from where it was won to its counter and is credited
// by `onArrived` when it lands. The reward-display Part provides it; the default credits every
// reward at once, so nothing is lost while nothing can show the flight.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>

// Kinds of flying reward icons (same names and numbers as the reward display's).
enum class FlyingObjectType : int32_t {
    undef = 0,
    coin = 1,
    booster = 2,
    unlock = 3,
    courseEndDoubleCoin = 4,
    COUNT = 5
};

struct RewardFlight {
    FlyingObjectType kind = FlyingObjectType::undef;
    std::string id;
    int32_t value = 0;
    std::string icon;
    engine::Vec2 from{0.0f};
    // For boosters: the inventory item type whose slot the icon flies to.
    int32_t itemType = 0;
    std::function<void(const RewardFlight& reward, bool last)> onArrived;
};

class IRewardDisplay {
public:
    virtual ~IRewardDisplay() = default;
    virtual void Fly(RewardFlight flight) = 0;
    // (kind, finished): a flight started or landed.
    virtual engine::Event<FlyingObjectType, bool>& FlyEvent() = 0;
    // Where icons of that kind fly to, in screen pixels (a counter says where it stands).
    virtual void SetTarget(FlyingObjectType, engine::Vec2) {}
    // The value on its way that has not been credited yet, and the icons carrying it (both 0 for
    // a display that credits at once).
    virtual int32_t ValueInFlight() const { return 0; }
    virtual int32_t IconsInFlight() const { return 0; }
};
