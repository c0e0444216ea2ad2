#pragma once
// A timed transition of one value from a start to an end value, shaped by an easing curve.
//
// Started with start, end, duration and an optional delay; every query answers the value for
// the time passed, measured either on the real clock (GetUnscaledTimeValue: ignores time scale
// and pauses) or by adding up the game's scaled frame deltas (GetScaledTimeValue: call it
// exactly once per frame, each call advances by one delta). After the end the exact end value
// is returned, never a curve value, so overshooting curves land where they were told to.
// Completion is polled through Finished(); there is no event.
//
// Owner: the component that animates something; created once with it and restarted with Start.
// Holds no reference to the scene or to a clock: the clock is passed per call.
#include "engine/core/Time.h"
#include "game/ui/EaseClock.h"
#include "game/ui/EasingFunctions.h"

template <typename T> class GenericTypeEaser {
public:
    explicit GenericTypeEaser(EaseType eMethodType) { SetEasingMethodType(eMethodType); }
    virtual ~GenericTypeEaser() = default;
    GenericTypeEaser(const GenericTypeEaser&) = default;
    GenericTypeEaser& operator=(const GenericTypeEaser&) = default;

    EaseType EasingMethodType() const { return easeMethodType; }
    // Takes effect from the next query on, without restarting a running transition.
    void SetEasingMethodType(EaseType type) {
        easeMethodType = type;
        easeMethod = EasingFunctions::EaseFunction[type];
    }

    float AnimationDuration() const { return animationDuration; }
    float Delay() const { return delay; }
    float StartTime() const { return startTime; }
    // Seconds since the delay ended; 0 while the delay still runs.
    float ElapsedTime() const { return elapsedTime < 0.0f ? 0.0f : elapsedTime; }
    float NormalizedElapsedTime() const { return normalizedElapsedTime; }
    bool Finished() const { return finished; }
    bool Started() const { return started; }

    void Start(T start, T end, float animDuration, const IEaseClock& clock) {
        Start(start, end, animDuration, 0.0f, clock);
    }
    void Start(T start, T end, float animDuration, float delayStart, const IEaseClock& clock) {
        startValue = start;
        endValue = end;
        animationDuration = animDuration;
        delay = delayStart;
        startTime = clock.RealTimeSinceStartup();
        // The first scaled query of this frame adds the delta back and sees exactly -delay.
        elapsedTime = -delay - clock.DeltaTime();
        rangeValue = GetRange(startValue, end);
        finished = false;
        started = false;
    }
    void Start(T start, T end, float animDuration, float delayStart, EaseType eMethodType,
               const IEaseClock& clock) {
        SetEasingMethodType(eMethodType);
        Start(start, end, animDuration, delayStart, clock);
    }

    T GetUnscaledTimeValue(const IEaseClock& clock) {
        if (finished) return endValue;
        elapsedTime = clock.RealTimeSinceStartup() - startTime - delay;
        return Evaluate();
    }
    T GetScaledTimeValue(const IEaseClock& clock) {
        if (finished) return endValue;
        elapsedTime = elapsedTime + clock.DeltaTime();
        return Evaluate();
    }

    // Shorthands over the engine's clocks.
    void Start(T start, T end, float animDuration, const engine::Time& time) {
        Start(start, end, animDuration, EngineEaseClock(time));
    }
    void Start(T start, T end, float animDuration, float delayStart, const engine::Time& time) {
        Start(start, end, animDuration, delayStart, EngineEaseClock(time));
    }
    void Start(T start, T end, float animDuration, float delayStart, EaseType eMethodType,
               const engine::Time& time) {
        Start(start, end, animDuration, delayStart, eMethodType, EngineEaseClock(time));
    }
    T GetUnscaledTimeValue(const engine::Time& time) { return GetUnscaledTimeValue(EngineEaseClock(time)); }
    T GetScaledTimeValue(const engine::Time& time) { return GetScaledTimeValue(EngineEaseClock(time)); }

    // Only marks the transition as done: Started and NormalizedElapsedTime keep their values.
    void ForceFinished() { finished = true; }

protected:
    virtual T GetValue(T start, T rangeToEnd, float timePassed, float animDuration) = 0;
    virtual T GetRange(T start, T end) = 0;
    virtual T CalculateCurrentValue(float timePassed) = 0;

    EaseType easeMethodType = EaseType::Linear;
    Ease easeMethod = nullptr;
    float animationDuration = 0.0f;
    float delay = 0.0f;
    float startTime = 0.0f;
    float elapsedTime = 0.0f;
    float normalizedElapsedTime = 0.0f;
    bool finished = false;
    bool started = false;
    T startValue{};
    T endValue{};
    T rangeValue{};

private:
    // The edges are handled here, so a curve only ever sees 0 < t < d and a zero duration
    // never divides.
    T Evaluate() {
        if (elapsedTime <= 0.0f) {
            normalizedElapsedTime = 0.0f;
            return startValue;
        }
        if (elapsedTime >= animationDuration) {
            finished = true;
            started = false;
            normalizedElapsedTime = 1.0f;
            return endValue;
        }
        started = true;
        normalizedElapsedTime = elapsedTime / animationDuration;
        return CalculateCurrentValue(elapsedTime);
    }
};
