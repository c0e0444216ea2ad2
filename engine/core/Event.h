#pragma once
// Multicast events. Handlers run in subscription order over a snapshot, so a handler may
// subscribe or unsubscribe (itself or others) while the event is raised; a handler removed during
// a raise is not called afterwards in that raise. A Subscription disconnects itself when it dies,
// so a component that keeps its subscriptions as members can never be called after destruction.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventSlotBase {
    bool alive = true;
};
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
} // namespace detail

// Owns one connection; move-only. Destroying or resetting it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, uint64_t id)
        : m_core(std::move(core)), m_id(id) {}
    Subscription(Subscription&& o) noexcept : m_core(std::move(o.m_core)), m_id(std::exchange(o.m_id, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_core = std::move(o.m_core);
            m_id = std::exchange(o.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (m_id == 0) return;
        if (auto core = m_core.lock()) core->Remove(m_id);
        m_id = 0;
        m_core.reset();
    }
    bool connected() const { return m_id != 0 && !m_core.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> m_core;
    uint64_t m_id = 0;
};

// A list of subscriptions that all end together (a component's whole set).
class SubscriptionSet {
public:
    void Add(Subscription s) { m_items.push_back(std::move(s)); }
    SubscriptionSet& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { m_items.clear(); }
    size_t size() const { return m_items.size(); }

private:
    std::vector<Subscription> m_items;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Keep the returned Subscription alive as long as the handler should be called.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const uint64_t id = m_core->nextId++;
        m_core->entries.push_back({id, std::make_shared<Entry>(std::move(handler))});
        return Subscription(m_core, id);
    }

    void Raise(Args... args) const {
        // Snapshot: changes made by handlers take effect for the next raise; removed ones are
        // skipped now.
        auto snapshot = m_core->entries;
        for (auto& [id, entry] : snapshot) {
            if (entry->alive && entry->fn) entry->fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t subscriberCount() const { return m_core->entries.size(); }
    void Clear() {
        for (auto& e : m_core->entries)
            e.second->alive = false;
        m_core->entries.clear();
    }

private:
    struct Entry : detail::EventSlotBase {
        explicit Entry(Handler f) : fn(std::move(f)) {}
        Handler fn;
    };
    struct Core : detail::EventCoreBase {
        std::vector<std::pair<uint64_t, std::shared_ptr<Entry>>> entries;
        uint64_t nextId = 1;
        void Remove(uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->first == id) {
                    it->second->alive = false;
                    entries.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<Core> m_core;
};

} // namespace engine
