#pragma once
// The two clocks of a frame. Game time is scaled and drives movement, physics and scaled
// easing; real time is unscaled and drives stopwatches, countdowns and UI animation. Inside a
// physics step `deltaTime()` reads the step length. The frame delta is never capped.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kDefaultFixedDelta = 0.02f;

    // Game clock.
    float deltaTime() const { return m_inPhysicsStep ? m_fixedDeltaTime : m_deltaTime; }
    float frameDeltaTime() const { return m_deltaTime; }
    double time() const { return m_inPhysicsStep ? m_fixedTime : m_time; }
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { m_fixedDeltaTime = step > 0.0f ? step : kDefaultFixedDelta; }
    bool inPhysicsStep() const { return m_inPhysicsStep; }

    // Real clock: seconds since start, unscaled.
    double realtimeSinceStartup() const { return m_realTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }

    int64_t frameCount() const { return m_frameCount; }

    // Frame pacing wishes; a desktop loop honours them, headless runs only store them.
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    int vSyncCount() const { return m_vSyncCount; }
    void SetVSyncCount(int count) { m_vSyncCount = count; }

private:
    friend class World;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_fixedTime = 0.0;
    double m_realTime = 0.0;
    double m_physicsAccumulator = 0.0;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = kDefaultFixedDelta;
    bool m_inPhysicsStep = false;
    int64_t m_frameCount = 0;
    int m_targetFrameRate = -1;
    int m_vSyncCount = 1;
};

} // namespace engine
