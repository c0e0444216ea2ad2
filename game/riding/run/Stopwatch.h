#pragma once
// Stopwatch: the run's clock on the riding screen. Reads real time, so it keeps counting while
// game time is scaled or paused; only StopTime freezes it. The time booster holds it at zero
// for its seconds and then it counts from zero. Shows the target and the running time in "F3"
// and turns red once the target has passed. One per riding screen, published as instance from
// creation to destruction.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"

#include <cstdint>
#include <limits>

namespace engine {
class Text;
}

class Stopwatch : public engine::Component {
public:
    enum class State : int32_t { under = 0, standard = 1, over = 2, stopped = 3 };

    static inline Stopwatch* instance = nullptr;

    // Authored ("targetTime" and "time" in content).
    engine::Ref<engine::Text> targetTimeText;
    engine::Ref<engine::Text> timeText;
    engine::Color colorUnder{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color colorStandard{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color colorOver{1.0f, 0.0f, 0.0f, 1.0f};

    // Raised each frame while the time booster holds the clock, with the frozen seconds left.
    engine::Event<float> onBoosterActive;

    void VisitFields(engine::FieldArchive& a) override;

    void Init();
    void StartTime(float boosterSeconds);
    void StopTime();
    bool IsOver(double seconds) const;
    bool IsStopped() const { return m_state == State::stopped; }
    State state() const { return m_state; }
    float boosterTime() const { return m_boosterTime; }

    // The running time, the frozen time after a stop, 0 without a stopwatch.
    static float ElapsedTime();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void UpdateTime(double elapsed);
    void ShowTarget();
    double Now() const;
    double RunningSeconds() const;

    // Real-time reading at the start, kept in double so hours of play keep millisecond steps.
    double m_startTime = std::numeric_limits<double>::infinity();
    float m_elapsedTime = 0.0f;
    State m_state = State::under;
    float m_boosterTime = 0.0f;
};
