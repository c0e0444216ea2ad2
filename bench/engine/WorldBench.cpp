#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
struct Idle : Component {
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};
} // namespace

static void CreateAndDestroyObjects(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            objects.push_back(&world.CreateObject("o"));
        for (GameObject* go : objects)
            world.Destroy(*go);
        objects.clear();
        world.RunFrame(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

static void FrameOfIdleComponents(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateObject("o").AddComponent<Idle>();
    world.RunFrame(0.02f);
    for (auto _ : state)
        world.RunFrame(0.02f);
}
BENCHMARK(FrameOfIdleComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);
