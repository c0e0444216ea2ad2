/*
 * Holds the moment of the next free spin and answers from it whether the spin is ready. Init loads
 * that moment, then the wheel's two events drive the rest: a start is tracked and, for a retry,
 * counted, while a collect moves the moment on and saves it. The loop limits the wait and
 * refreshes `due`; ready and TimeLeft read the clock afresh and do not depend on that flag.
 */
#include "game/economy/wheel/WheelTimer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/economy/wheel/WheelOfFortune.h"

using engine::Log;

void WheelTimer::VisitFields(engine::FieldArchive& a) {
    a("secondsSleep", secondsSleep);
}

void WheelTimer::OnCreated() {
    // The first timer keeps the place; a second one does not replace it.
    if (!s_instance) s_instance = this;
}

void WheelTimer::OnStarted() {
    Init();
    m_subscriptions +=
        WheelOfFortune::OnSpinStarted().Subscribe([this](bool retry) { OnWheelStarted(retry); });
    m_subscriptions += WheelOfFortune::OnCollected().Subscribe([this] { OnWheelCollected(); });
}

void WheelTimer::OnDestroyed() {
    m_subscriptions.Clear();
    if (s_instance == this) s_instance = nullptr;
}

engine::DateTime WheelTimer::Now() const {
    return world().wallClock().Now();
}

void WheelTimer::Init() {
    const engine::DateTime now = Now();
    timeNext = now;
    numRepetitions = 0;
    // Without a store the values above stand, so the spin is due at once.
    if (const engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>()) {
        // An absent, empty or unreadable time means the spin is due now.
        if (auto stored = PersistentKeys::ReadDateTime(*store, PersistentKeys::wofTimeNext))
            timeNext = engine::DateTime(stored->Ticks(), now.UtcOffsetMinutes());
        numRepetitions = PersistentKeys::Read(*store, PersistentKeys::wofRepititions);
    }
    m_initialised = true;
    LimitWait();
    due = timeNext <= now;
    // A second Init must not start a second loop beside one still running.
    if (!loopActive) StartRoutine(CheckLoop());
}

void WheelTimer::LimitWait() {
    // With 3600 seconds at 12:00, a stored 15:00 becomes 13:00 and is saved; a stored 12:40 stays.
    // A negative period counts as zero.
    const engine::DateTime limit = Now().AddSeconds(std::max(0, secondsSleep));
    if (timeNext > limit) {
        Log::Info("WheelTimer: the next free spin lay beyond one period (clock put back); now " +
                  limit.ToInvariantString());
        timeNext = limit;
        Save();
    }
}

engine::Routine WheelTimer::CheckLoop() {
    loopActive = true;
    while (isActiveAndEnabled()) {
        LimitWait();
        // The log line appears on the change to due, not at every check.
        const bool now = timeNext <= Now();
        if (now && !due) Log::Info("WheelTimer: the free spin is due");
        due = now;
        co_await engine::WaitSeconds(kCheckSeconds);
    }
    loopActive = false;
}

void WheelTimer::Save() {
    engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>();
    if (!store) return;
    PersistentKeys::WriteDateTime(*store, PersistentKeys::wofTimeNext, timeNext);
    PersistentKeys::Write(*store, PersistentKeys::wofRepititions, numRepetitions);
}

bool WheelTimer::ready() {
    return s_instance && s_instance->m_initialised && s_instance->timeNext <= s_instance->Now();
}

engine::TimeSpan WheelTimer::TimeLeft() {
    if (!s_instance || !s_instance->m_initialised) return engine::TimeSpan::Zero();
    // A moment already past gives a negative span, which is returned as zero.
    const engine::TimeSpan left = s_instance->timeNext - s_instance->Now();
    return left > engine::TimeSpan::Zero() ? left : engine::TimeSpan::Zero();
}

void WheelTimer::OnWheelStarted(bool retry) {
    IEventTracker& tracker = GameServices::Get<IEventTracker>(world());
    tracker.OnEvent("turnWheel", {});
    if (!retry) {
        tracker.OnEvent("turnWheelFree", {});
        return;
    }
    // Saves the count alone; timeNext does not change until the prize is collected.
    ++numRepetitions;
    if (engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>())
        PersistentKeys::Write(*store, PersistentKeys::wofRepititions, numRepetitions);
}

void WheelTimer::OnWheelCollected() {
    timeNext = Now().AddSeconds(secondsSleep);
    due = false;
    Save();
}
