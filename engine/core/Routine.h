#pragma once
// Timed routines: C++20 coroutines hosted by a component. A routine runs synchronously up to its
// first wait when started, then is resumed by the world's frame (see docs/frame_order.md). It
// stops when its host is destroyed or its host's object is deactivated, or when stopped.
//
//   Routine Blink() {
//       co_await WaitSeconds(0.5f);      // game time (scaled)
//       co_await WaitRealSeconds(2.0f);  // real time (unscaled)
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();         // runs the child to completion first
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class World;
class Component;

struct RoutineWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    int64_t frame = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool finished = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine inside another runs it as a child and resumes the parent when it ends.
    bool await_ready() const noexcept { return !m_handle; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// Identifies a started routine so it can be stopped again. 0 is "none".
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
} // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitSeconds(float seconds);
detail::WaitAwaiter WaitRealSeconds(float seconds);
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

} // namespace engine
