// A state switch between two screens of 200 widgets each (an image and a label apiece), with
// the shipped fade controllers, including the frame that follows the request.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIAnimEvents.h"
#include "game/ui/UIGroup.h"
#include "game/ui/UIGroupAnimator.h"
#include "game/ui/UIManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace UISystem;

void BM_StateSwitch200Widgets(benchmark::State& state) {
    UIAnimEvents::RegisterAll();
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world;
    auto& root = world.CreateObject("UI");
    // The tree is assembled under an inactive root, which is switched on only after the manager
    // has received its states; keep new setup before SetActive(true).
    root.SetActive(false);
    root.AddComponent<engine::Canvas>();
    std::vector<UIGroup*> screens;
    for (const char* name : {"A", "B"}) {
        auto& screen = world.CreateObject(name, &root.transform());
        screen.AddComponent<engine::RectTransform>();
        screen.AddComponent<UIGroupAnimator>();
        // Index 0 is screen A and index 1 is screen B; the two states below rely on that order.
        screens.push_back(&screen.AddComponent<UIGroup>());
        for (int i = 0; i < 200; ++i) {
            auto& w = world.CreateObject("W" + std::to_string(i), &screen.transform());
            w.AddComponent<engine::Image>();
            auto& label = world.CreateObject("Label", &w.transform());
            label.AddComponent<engine::Text>().SetText("Label " + std::to_string(i));
        }
    }
    auto& manager = root.AddComponent<UIManager>();
    std::vector<UIStateData> states(2);
    states[0].id = UIStateID::start;
    states[0].visibleGroups.emplace_back(screens[0]);
    states[1].id = UIStateID::ingame;
    states[1].visibleGroups.emplace_back(screens[1]);
    manager.UseStates(std::move(states));
    root.SetActive(true);
    // Thirty frames of 0.02 s, 0.6 s of simulated time, run here so that the first activation of
    // both screens stays out of the measurement.
    for (int i = 0; i < 30; ++i)
        world.RunFrame(0.02f);

    bool toB = true;
    for (auto _ : state) {
        // The target flips each iteration, so a request never repeats the one before it. Only one
        // 0.02 s frame follows, so the opposite request arrives 20 ms of simulated time later,
        // whether or not the crossfade has ended.
        UIManager::SetState(toB ? UIStateID::ingame : UIStateID::start, UIStateStyle::crossfade);
        world.RunFrame(0.02f);
        toB = !toB;
    }
}
BENCHMARK(BM_StateSwitch200Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
