/*
 * Turns the platform's reachability, polled once a frame, into a cached answer and change
 * callbacks. Creation takes a first silent reading before the link is provided, so whoever finds
 * the service gets a real state, and destruction withdraws the link again.
 */
#include "game/ads/OnlineTester.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/RewardedAdService.h"
#include "game/core/services/GameServices.h"

void OnlineTester::OnCreated() {
    if (!instance) instance = this;
    if (!transform().parent()) world().DontDestroyOnLoad(gameObject());
    Check(false);
    ProvideLink<IOnlineTester>(world(), this);
    m_provided = true;
}

void OnlineTester::OnFrame() {
    Check(true);
}

void OnlineTester::OnDestroyed() {
    if (m_provided) WithdrawLink<IOnlineTester>(world(), this);
    m_provided = false;
    if (instance == this) instance = nullptr;
}

int OnlineTester::AddCallback(std::function<void(bool)> callback) {
    m_callbacks.emplace_back(m_nextId, std::move(callback));
    return m_nextId++;
}

void OnlineTester::RemoveCallback(int id) {
    std::erase_if(m_callbacks, [id](const auto& entry) { return entry.first == id; });
}

void OnlineTester::Check(bool notify) {
    const engine::Connectivity* net = world().services().Get<engine::Connectivity>();
    // A world without a connectivity service counts as offline.
    const bool now = net && net->reachable();
    // The first reading gets past this test whatever its value, because m_checked is still unset;
    // later ones pass only when the state flips.
    if (m_checked && now == m_online) return;
    const bool changed = m_checked;
    m_checked = true;
    m_online = now;
    if (!changed && !now) return; // starting offline is no change to report
    engine::Log::Info(now ? "OnlineTester: now online" : "OnlineTester: now offline");
    if (!notify) return;
    // A callback may remove itself: walk a copy.
    const auto callbacks = m_callbacks;
    for (const auto& [id, callback] : callbacks)
        if (callback) callback(now);
}
