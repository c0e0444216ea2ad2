/*
 * Keeps sound ids and event names in process-wide lists, then passes each call on to the installed
 * handler, if there is one.
 */
#include "game/riding/run/RunServices.h"

#include <algorithm>

namespace {
// A long session must not grow the records without end.
constexpr size_t kMaxRecords = 4096;
} // namespace

void RunServices::PlaySound(std::string_view id) {
    // Once the list is full, new ids go unrecorded but still reach the handler.
    if (s_sounds.size() < kMaxRecords) s_sounds.emplace_back(id);
    if (playSound) playSound(id);
}

void RunServices::Track(const std::string& name, const TrackingParameters& parameters) {
    if (s_events.size() < kMaxRecords) s_events.push_back(name);
    if (track) track(name, parameters);
}

int32_t RunServices::CountSound(std::string_view id) {
    return static_cast<int32_t>(std::count(s_sounds.begin(), s_sounds.end(), id));
}

void RunServices::ResetRecords() {
    s_sounds.clear();
    s_events.clear();
}
