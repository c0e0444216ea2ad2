/*
 * Keeps one event list per world among its services; OnEvent finds the tracker through Of, which
 * creates it on first use, and appends.
 */
#include "game/services/analytics/EventTracker.h"

#include "engine/core/World.h"

#include <algorithm>
#include <memory>

EventTracker& EventTracker::Of(engine::World& world) {
    if (EventTracker* t = world.services().Get<EventTracker>()) return *t;
    world.services().Provide<EventTracker>(std::make_shared<EventTracker>());
    return *world.services().Get<EventTracker>();
}

void EventTracker::OnEvent(engine::World& world, const std::string& name, Parameters parameters) {
    EventTracker& t = Of(world);
    // At 4096 events the oldest 1024 go in one block, so the rest is not shifted again for each
    // new event.
    if (t.m_events.size() >= kMaxEvents)
        t.m_events.erase(t.m_events.begin(), t.m_events.begin() + kMaxEvents / 4);
    t.m_events.push_back({name, std::move(parameters)});
}

int EventTracker::Count(const std::string& name) const {
    return static_cast<int>(std::count_if(m_events.begin(), m_events.end(),
                                          [&](const TrackedEvent& e) { return e.name == name; }));
}
