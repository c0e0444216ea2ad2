#pragma once
// Whether a store item can be bought now. Shared by the game state, which answers it for the
// content it owns, and the store, which shows it; one type so the two can never drift apart.
#include <cstdint>

enum class Availability : int32_t {
    undef = 0,
    available = 1,
    maxPurchased = 2,
    expired = 3,
    locked = 4,
    hidden = 5
};
