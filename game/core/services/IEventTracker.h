#pragma once
// Analytics: named events with text parameters, and the time spent at a location. The analytics
// Part provides it; until then events go nowhere.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TrackingParameters = std::vector<std::pair<std::string, std::string>>;

class IEventTracker {
public:
    virtual ~IEventTracker() = default;
    virtual void OnEvent(const std::string& name, const TrackingParameters& parameters) = 0;
    // Seconds spent at a location, reported when its scene goes away.
    virtual void TimeAtLocation(std::string_view courseId, double seconds) = 0;
};
