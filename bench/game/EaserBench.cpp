// Per-frame cost of easer queries: many UI elements query one each frame.
#include "game/ui/EaseCore.h"
#include "game/ui/FloatEaser.h"
#include "game/ui/Vector3Easer.h"

#include <benchmark/benchmark.h>

namespace {

// A hand-driven clock: real time stands still until a benchmark changes real, while DeltaTime
// reports the same tiny step on every call.
class StepClock : public IEaseClock {
public:
    float RealTimeSinceStartup() const override { return real; }
    float DeltaTime() const override { return 1e-7f; }
    float real = 0.0f;
};

void BM_FloatEaserScaledQuery(benchmark::State& state) {
    StepClock clock;
    // The benchmark argument carries the EaseType as an integer, so each registered Arg below
    // times a different curve.
    FloatEaser easer(static_cast<EaseType>(state.range(0)));
    // 1e9 is vast beside the clock's 1e-7 step, 1e16 steps in all, so queries are timed on a
    // running ease, not a finished one.
    easer.Start(0.0f, 1.0f, 1e9f, clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(easer.GetScaledTimeValue(clock));
}
BENCHMARK(BM_FloatEaserScaledQuery)
    ->Arg(static_cast<int>(EaseType::Linear))
    ->Arg(static_cast<int>(EaseType::ElasticEaseInOut))
    ->Arg(static_cast<int>(EaseType::BounceEaseOutIn));

void BM_Vector3EaserUnscaledQuery(benchmark::State& state) {
    StepClock clock;
    Vector3Easer easer(EaseType::BackEaseOut);
    easer.Start({0, 0, 0}, {1, 2, 3}, 1e9f, clock);
    for (auto _ : state) {
        clock.real += 1e-7f;
        benchmark::DoNotOptimize(easer.GetUnscaledTimeValue(clock));
    }
}
BENCHMARK(BM_Vector3EaserUnscaledQuery);

} // namespace
