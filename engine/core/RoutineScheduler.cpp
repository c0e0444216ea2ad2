/*
 * Runs coroutines through records: an awaiter stores a RoutineWait in the suspended coroutine's
 * promise, and the two resume passes compare it with the world's clocks and run what is ready. A
 * started routine runs at once up to its first suspension. While one runs, the scheduler, host and
 * id being resumed are published, and awaiters and child starts read them. Stopping a routine only
 * sets a flag; its coroutine is destroyed by the sweep that ends a pass, or with the scheduler.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Rethrows the exception in flight so it can be told apart by type. Once this returns, the
    // coroutine goes on to its final suspend and counts as finished, so a waiting parent resumes
    // as after a normal end.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown error");
    }
}

// Returning false lets the parent go on without suspending. Release passes ownership of the child
// to its record; without a scheduler the child stays with this Routine and is destroyed with it,
// never having run.
bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineScheduler* scheduler = RoutineScheduler::current();
    if (!scheduler) {
        Log::Error("Routine: a child routine was awaited outside a running routine");
        return false;
    }
    const RoutineId child = scheduler->StartChild(Release());
    if (!scheduler->IsRunning(child)) return false; // finished at once: carry on
    parent.promise().wait = {RoutineWait::Kind::Child, 0, 0.0, {}, child.value};
    return true;
}

// Turns a delay into a deadline on its clock: WaitSeconds(0.5f) awaited at game time 10 stores
// 10.5. The frame number is stored too, which the Frame wait compares against.
void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineWait w = wait;
    if (RoutineScheduler* s = RoutineScheduler::current()) {
        const Time& t = s->world().time();
        w.frame = t.frameCount();
        if (w.kind == RoutineWait::Kind::GameSeconds) w.until += t.time();
        if (w.kind == RoutineWait::Kind::RealSeconds) w.until += t.realtimeSinceStartup();
    }
    h.promise().wait = std::move(w);
}

detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::Frame}};
}
detail::WaitAwaiter WaitSeconds(float s) {
    return {{RoutineWait::Kind::GameSeconds, 0, s, {}, 0}};
}
detail::WaitAwaiter WaitRealSeconds(float s) {
    return {{RoutineWait::Kind::RealSeconds, 0, s, {}, 0}};
}
detail::WaitAwaiter EndOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame}};
}
detail::WaitAwaiter WaitUntil(std::function<bool()> p) {
    return {{RoutineWait::Kind::Until, 0, 0.0, std::move(p), 0}};
}
detail::WaitAwaiter WaitWhile(std::function<bool()> p) {
    return WaitUntil([p = std::move(p)] { return !p(); });
}

// ---- scheduler ------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    // Coroutine handles do not own what they point to, so suspended coroutines must be destroyed
    // by hand.
    for (auto& r : m_records)
        if (r->coro) r->coro.destroy();
}

RoutineScheduler::Record* RoutineScheduler::Find(uint64_t id) {
    for (auto& r : m_records)
        if (r->id == id) return r.get();
    return nullptr;
}
const RoutineScheduler::Record* RoutineScheduler::Find(uint64_t id) const {
    for (const auto& r : m_records)
        if (r->id == id) return r.get();
    return nullptr;
}

// Takes over the coroutine and answers id 0 when the routine is empty or refused. A disabled
// component on an active object may still start one, since the start is refused only when both
// tests fail.
RoutineId RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle coro = routine.Release();
    if (!coro) return {};
    if (!host.isActiveAndEnabled() && !host.gameObject().activeInHierarchy()) {
        Log::Error("Routine: cannot start on inactive object '" + host.gameObject().name() + "'");
        coro.destroy();
        return {};
    }
    auto rec = std::make_unique<Record>();
    rec->id = m_nextId++;
    rec->host = host.handle();
    rec->coro = coro;
    // The record lives behind a unique_ptr, so this reference stays good when the routine starts
    // others and the vector grows.
    Record& r = *rec;
    m_records.push_back(std::move(rec));
    const uint64_t id = r.id;
    Run(r);
    return {id};
}

// The child inherits the host of the routine being run and records its id as parent. That link
// lets Run hand control back and Sweep stop the child along with its parent.
RoutineId RoutineScheduler::StartChild(Routine::Handle child) {
    if (!child) return {};
    auto rec = std::make_unique<Record>();
    rec->id = m_nextId++;
    rec->host = m_currentHost;
    rec->coro = child;
    rec->parent = m_currentId;
    Record& r = *rec;
    m_records.push_back(std::move(rec));
    const uint64_t id = r.id;
    Run(r);
    return {id};
}

// Calls nest, since a routine may start another or await a child, so the previous context is saved
// and put back: with routine 1 awaiting child 2, the current id goes 1, 2, 1.
void RoutineScheduler::Run(Record& rec) {
    RoutineScheduler* prevScheduler = s_current;
    const Handle prevHost = m_currentHost;
    const uint64_t prevId = m_currentId;
    s_current = this;
    m_currentHost = rec.host;
    m_currentId = rec.id;
    rec.running = true;
    rec.coro.resume();
    rec.running = false;
    s_current = prevScheduler;
    m_currentHost = prevHost;
    m_currentId = prevId;
    if (rec.coro.promise().finished && rec.parent != 0) {
        // A finished child hands control straight back to the parent waiting for it.
        Record* parent = Find(rec.parent);
        // A parent still marked running is in the middle of awaiting this child, which ended
        // without waiting; await_suspend then answers false and the parent carries on by itself.
        // Resuming it here would re-enter a coroutine that is already executing.
        if (parent && !parent->stopped && !parent->running &&
            parent->coro.promise().wait.kind == RoutineWait::Kind::Child &&
            parent->coro.promise().wait.child == rec.id) {
            rec.stopped = true;
            Run(*parent);
        }
    }
}

// Only flags the record, because a routine may stop itself and its coroutine cannot be destroyed
// while it executes. It still runs on to its next suspension.
void RoutineScheduler::Stop(RoutineId id) {
    if (Record* r = Find(id.value)) r->stopped = true;
}

void RoutineScheduler::StopAll(const Component& host) {
    for (auto& r : m_records)
        if (r->host == host.handle()) r->stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Record* r = Find(id.value);
    return r && !r->stopped && !r->coro.promise().finished;
}

bool RoutineScheduler::Ready(const Record& rec) const {
    const RoutineWait& w = rec.coro.promise().wait;
    const Time& t = m_world.time();
    switch (w.kind) {
    case RoutineWait::Kind::None:
        return true;
    case RoutineWait::Kind::Frame:
        // A wait made in frame 7 is ready from frame 8, so a routine cannot loop on NextFrame
        // within one frame.
        return t.frameCount() > w.frame;
    case RoutineWait::Kind::GameSeconds:
        return t.time() >= w.until;
    case RoutineWait::Kind::RealSeconds:
        return t.realtimeSinceStartup() >= w.until;
    case RoutineWait::Kind::EndOfFrame:
        // ResumeWhere has already matched the wait to the pass, so nothing is left to test.
        return true;
    case RoutineWait::Kind::Until:
        return !w.predicate || w.predicate();
    case RoutineWait::Kind::Child: {
        const Record* child = Find(w.child);
        // A child that was stopped or is already swept counts as done, so its parent goes on
        // instead of waiting forever.
        return !child || child->stopped || child->coro.promise().finished;
    }
    }
    return true;
}

void RoutineScheduler::ResumeWhere(bool endOfFrame) {
    // Goes by index and rereads the size because Run can append records, which would invalidate
    // iterators. Routines added during the pass are visited too.
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record& rec = *m_records[i];
        if (rec.stopped || rec.running || rec.coro.promise().finished) continue;
        auto* host = static_cast<Component*>(Object::Resolve(rec.host));
        // Deactivating the host ends the routine for good; activating it again does not resume it.
        // This comes before the wait is looked at, so either pass can end it.
        if (!host || host->isDestroyed() || !host->gameObject().activeInHierarchy()) {
            rec.stopped = true;
            continue;
        }
        const bool wantsEnd = rec.coro.promise().wait.kind == RoutineWait::Kind::EndOfFrame;
        if (wantsEnd != endOfFrame) continue;
        if (Ready(rec)) Run(*m_records[i]);
    }
    Sweep();
}

void RoutineScheduler::ResumeFrame() {
    ResumeWhere(false);
}
void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere(true);
}

void RoutineScheduler::Sweep() {
    // A stopped parent takes its children with it.
    bool changed = true;
    // Repeats until a walk changes nothing, so that grandchildren follow as well.
    while (changed) {
        changed = false;
        for (auto& r : m_records) {
            if (r->stopped || r->parent == 0) continue;
            const Record* p = Find(r->parent);
            if (!p || p->stopped) {
                r->stopped = true;
                changed = true;
            }
        }
    }
    std::erase_if(m_records, [](const std::unique_ptr<Record>& r) {
        // A running coroutine is still on the call stack, so its record is kept for a later sweep.
        if (r->running) return false;
        if (!r->stopped && !r->coro.promise().finished) return false;
        r->coro.destroy();
        return true;
    });
}

} // namespace engine
