#pragma once
// The two clock readings an easer needs: real seconds since start-up and the game's scaled
// delta time of the current frame (the step length while a physics step runs).
//
// Easers take the clock per call instead of holding one: they stay plain values that a
// template copy duplicates safely, and tests drive them with a clock they control.
// Owner: whoever calls the easer; a reading is taken at the moment of the call.
#include "engine/core/Time.h"

class IEaseClock {
public:
    virtual ~IEaseClock() = default;
    // Unscaled seconds since the application started; keeps running while game time is paused.
    virtual float RealTimeSinceStartup() const = 0;
    // Scaled delta of the current frame: 0 at time scale 0, the step length inside a physics step.
    virtual float DeltaTime() const = 0;
};

// Reads the engine's clocks. Cheap to build per call; must not outlive the Time it reads.
class EngineEaseClock final : public IEaseClock {
public:
    explicit EngineEaseClock(const engine::Time& time) : m_time(&time) {}
    float RealTimeSinceStartup() const override { return static_cast<float>(m_time->realtimeSinceStartup()); }
    float DeltaTime() const override { return m_time->deltaTime(); }

private:
    const engine::Time* m_time;
};
