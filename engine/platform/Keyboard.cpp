#include "engine/platform/Keyboard.h"

#include "engine/core/World.h"

#include <memory>

namespace engine {

Keyboard& Keyboard::Of(World& world) {
    if (Keyboard* k = world.services().Get<Keyboard>()) return *k;
    auto k = std::make_shared<Keyboard>();
    world.services().Provide<Keyboard>(k);
    world.AddStage(*k);
    return *k;
}

void Keyboard::Sample() {
    m_down.fill(false);
    m_up.fill(false);
    // One change per key per frame, like a finger: the rest waits, so nothing is lost.
    std::array<bool, kCount> changed{};
    std::deque<Queued> rest;
    for (const Queued& q : m_queue) {
        const size_t i = Index(q.key);
        if (changed[i]) {
            rest.push_back(q);
            continue;
        }
        if (q.down == m_held[i]) continue; // already in that state
        m_held[i] = q.down;
        (q.down ? m_down : m_up)[i] = true;
        changed[i] = true;
    }
    m_queue = std::move(rest);
}

void Keyboard::ReleaseAll() {
    for (size_t i = 0; i < kCount; ++i)
        if (m_held[i]) m_queue.push_back({static_cast<Key>(i), false});
}

} // namespace engine
