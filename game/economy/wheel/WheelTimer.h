#pragma once
// When the wheel of fortune's free spin is due: once every `secondsSleep` seconds of the wall
// clock after the last collected spin. The next time is stored as a local date-time, so it
// survives a restart; a fresh install has its free spin at once. It also counts the video spins
// ever started. One instance, beside the wheel; the wall clock is the world's.
//
// A clock set back never gives a spin: the stored time simply lies further ahead. So that a
// clock that was far ahead and then put right cannot lock the wheel for days, the wait is never
// longer than one period from now.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

#include <cstdint>

class WheelTimer : public engine::Component {
public:
    static constexpr float kCheckSeconds = 3.0f;

    // Authored.
    int32_t secondsSleep = 3600;

    // Run time.
    engine::DateTime timeNext;
    int32_t numRepetitions = 0;
    bool loopActive = false;
    bool due = false; // as the last check saw it

    void VisitFields(engine::FieldArchive& a) override;

    static WheelTimer* instance() { return s_instance; }
    // The free spin is due (false without a timer).
    static bool ready();
    // Time until the free spin is due; zero once it is.
    static engine::TimeSpan TimeLeft();

    void Init();
    void Save();
    void OnWheelStarted(bool retry);
    void OnWheelCollected();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Routine CheckLoop();
    engine::DateTime Now() const;
    // Pulls a next time that lies more than one period ahead (a clock put back) to one period.
    void LimitWait();

    static inline WheelTimer* s_instance = nullptr;
    engine::SubscriptionSet m_subscriptions;
    bool m_initialised = false;
};
