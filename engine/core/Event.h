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
    virtual ~EventSlotBase() = default;
    bool alive = true;
};
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
// The list of handlers, the same for every event type: only the handler's call is typed, so the
// hundreds of event types in the game share one copy of the list code (Event.cpp).
class EventCore final : public EventCoreBase {
public:
    using Slots = std::vector<std::pair<uint64_t, std::shared_ptr<EventSlotBase>>>;
    ~EventCore() override;
    uint64_t Add(std::shared_ptr<EventSlotBase> slot);
    void Remove(uint64_t id) override;
    Slots Snapshot() const;
    size_t size() const { return m_slots.size(); }
    void Clear();

private:
    Slots m_slots;
    uint64_t m_nextId = 1;
};
std::shared_ptr<EventCore> MakeEventCore();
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

    Event() : m_core(detail::MakeEventCore()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Keep the returned Subscription alive as long as the handler should be called.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return Subscription(m_core, m_core->Add(std::make_shared<Entry>(std::move(handler))));
    }

    void Raise(Args... args) const {
        // Snapshot: changes made by handlers take effect for the next raise; removed ones are
        // skipped now.
        const auto snapshot = m_core->Snapshot();
        for (const auto& [id, slot] : snapshot) {
            if (!slot->alive) continue;
            const auto& fn = static_cast<const Entry&>(*slot).fn;
            if (fn) fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    size_t subscriberCount() const { return m_core->size(); }
    void Clear() { m_core->Clear(); }

private:
    struct Entry final : detail::EventSlotBase {
        explicit Entry(Handler f) : fn(std::move(f)) {}
        Handler fn;
    };
    std::shared_ptr<detail::EventCore> m_core;
};

} // namespace engine
