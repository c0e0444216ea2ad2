/*
 * Keeps handler slots in subscription order under increasing ids and hands out copies of the list,
 * so a raise can continue while slots come and go.
 */
#include "engine/core/Event.h"

namespace engine::detail {

EventCore::~EventCore() = default;

uint64_t EventCore::Add(std::shared_ptr<EventSlotBase> slot) {
    const uint64_t id = m_nextId++;
    m_slots.emplace_back(id, std::move(slot));
    return id;
}

void EventCore::Remove(uint64_t id) {
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->first == id) {
            // A snapshot may still share this slot; the flag tells a running raise to skip it.
            it->second->alive = false;
            m_slots.erase(it);
            return;
        }
    }
}

EventCore::Slots EventCore::Snapshot() const {
    return m_slots;
}

void EventCore::Clear() {
    for (auto& slot : m_slots)
        slot.second->alive = false;
    m_slots.clear();
}

std::shared_ptr<EventCore> MakeEventCore() {
    return std::make_shared<EventCore>();
}

} // namespace engine::detail
