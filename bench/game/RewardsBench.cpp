// One frame of the reward display with a burst of 200 reward icons queued and flying (a wheel
// jackpot and a course payout landing together is far less); the frame must stay well under
// 0.3 ms.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/ui/rewards/UIRewards.h"

#include <benchmark/benchmark.h>

namespace {

void Fill(UISystem::UIRewards& display, int count) {
    for (int i = static_cast<int>(display.objects().size()); i < count; ++i) {
        RewardFlight flight;
        flight.kind = FlyingObjectType::booster;
        flight.id = "booster_time";
        flight.value = 1;
        flight.from = {200.0f + static_cast<float>(i % 40) * 20.0f,
                       100.0f + static_cast<float>(i / 40) * 60.0f};
        flight.onArrived = [](const RewardFlight&, bool) {};
        display.Fly(std::move(flight));
    }
}

void BM_RewardDisplayFrameWith200Icons(benchmark::State& state) {
    engine::World world;
    engine::GameObject& go = world.CreateObject("Rewards");
    go.AddComponent<engine::RectTransform>().SetRect({0, 0}, {0, 0}, {640, 360}, {1280, 720});
    auto& display = go.AddComponent<UISystem::UIRewards>();
    world.RunFrame(0.0f, 0.0f);
    Fill(display, 200);
    // Half a second in: the first icons are in the air, the rest queue behind them.
    for (int i = 0; i < 30; ++i)
        world.RunFrame(1.0f / 60.0f, 1.0f / 60.0f);
    for (auto _ : state) {
        world.RunFrame(1.0f / 60.0f, 1.0f / 60.0f);
        state.PauseTiming();
        Fill(display, 200);
        state.ResumeTiming();
    }
    state.counters["icons"] = static_cast<double>(display.objects().size());
}
BENCHMARK(BM_RewardDisplayFrameWith200Icons)->Unit(benchmark::kMicrosecond);

} // namespace
