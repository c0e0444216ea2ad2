/*
 * Turns an EaseType into its curve through a table indexed by the enumeration value, so table and
 * enumeration have to change together. An easer fetches the pointer in SetEasingMethodType and
 * calls it later without a null check, which works because a number outside the table still gets a
 * real function.
 */
#include "game/ui/EasingFunctions.h"

#include "engine/core/Log.h"

#include <array>
#include <string>

namespace {

// Indexed by the enumeration value; the order is that of EaseType.
// clang-format off
constexpr std::array<Ease, kEaseTypeCount> kEaseFunctions = {
    &EaseCore::Linear,
    &EaseCore::ExpoEaseOut,     &EaseCore::ExpoEaseIn,      &EaseCore::ExpoEaseInOut,   &EaseCore::ExpoEaseOutIn,
    &EaseCore::CircEaseOut,     &EaseCore::CircEaseIn,      &EaseCore::CircEaseInOut,   &EaseCore::CircEaseOutIn,
    &EaseCore::QuadEaseOut,     &EaseCore::QuadEaseIn,      &EaseCore::QuadEaseInOut,   &EaseCore::QuadEaseOutIn,
    &EaseCore::SineEaseOut,     &EaseCore::SineEaseIn,      &EaseCore::SineEaseInOut,   &EaseCore::SineEaseOutIn,
    &EaseCore::CubicEaseOut,    &EaseCore::CubicEaseIn,     &EaseCore::CubicEaseInOut,  &EaseCore::CubicEaseOutIn,
    &EaseCore::QuartEaseOut,    &EaseCore::QuartEaseIn,     &EaseCore::QuartEaseInOut,  &EaseCore::QuartEaseOutIn,
    &EaseCore::QuintEaseOut,    &EaseCore::QuintEaseIn,     &EaseCore::QuintEaseInOut,  &EaseCore::QuintEaseOutIn,
    &EaseCore::ElasticEaseOut,  &EaseCore::ElasticEaseIn,   &EaseCore::ElasticEaseInOut, &EaseCore::ElasticEaseOutIn,
    &EaseCore::BounceEaseOut,   &EaseCore::BounceEaseIn,    &EaseCore::BounceEaseInOut, &EaseCore::BounceEaseOutIn,
    &EaseCore::BackEaseOut,     &EaseCore::BackEaseIn,      &EaseCore::BackEaseInOut,   &EaseCore::BackEaseOutIn,
    &EaseCore::Invalid,
};
// clang-format on

} // namespace

// The indexer has no fields and the table is constexpr, so even an easer built before main finds
// its curve.
const EaseFunctionIndexer EasingFunctions::EaseFunction{};

Ease EaseFunctionIndexer::operator[](EaseType type) const {
    // Kept signed so that a stored -1 fails the lower bound.
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kEaseTypeCount) {
        // Logged once per lookup, so when an easer's type is set and not on each query.
        engine::Log::Warning("EasingFunctions: unknown EaseType " + std::to_string(index) +
                             ", using Invalid");
        return &EaseCore::Invalid;
    }
    // The index is 0 to 41 here; 9, for example, answers QuadEaseOut.
    return kEaseFunctions[static_cast<size_t>(index)];
}
