#pragma once
// One reward on its way to a counter: what it is ("coins" or an inventory item id), how much of it
// this record carries and whom to tell when it lands. A flying icon holds its own copy with its
// share of the value, so the callback credits exactly what arrived.
#include "game/core/services/IRewardDisplay.h"

#include <cstdint>
#include <functional>
#include <string>

namespace UISystem {

struct BaseRewardData;
// Called once per arriving icon with that icon's record; `last` says no other icon of the same
// reward is still on the way (the coin balance is saved then).
using RewardDelegate = std::function<void(const BaseRewardData& data, bool last)>;

struct BaseRewardData {
    std::string id;
    int32_t value = 0;
    RewardDelegate callback;
    // The flight the service was asked for (kind, icon, item type); its value is this record's.
    RewardFlight flight;

    BaseRewardData() = default;
    BaseRewardData(std::string id_, int32_t value_, RewardDelegate callback_)
        : id(std::move(id_)), value(value_), callback(std::move(callback_)) {}
};

} // namespace UISystem
