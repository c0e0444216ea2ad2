#pragma once
// EventTracker: where the game's analytics events go. Until the desktop's analytics sink is
// built, every event is kept here, in order and bounded, so tests and scripts can read what
// would have been sent. One per world, made on first use.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

struct TrackedEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string Parameter(const std::string& key) const {
        for (const auto& [k, v] : parameters)
            if (k == key) return v;
        return {};
    }
};

class EventTracker {
public:
    static constexpr size_t kMaxEvents = 4096;
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static EventTracker& Of(engine::World& world);
    static void OnEvent(engine::World& world, const std::string& name, Parameters parameters = {});

    const std::vector<TrackedEvent>& events() const { return m_events; }
    int Count(const std::string& name) const;
    void Clear() { m_events.clear(); }

private:
    std::vector<TrackedEvent> m_events;
};
