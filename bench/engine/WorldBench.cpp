#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <utility>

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

namespace {
struct Marked {
    virtual ~Marked() = default;
    virtual int mark() const = 0;
};
template <int N> struct Part : Component {};
struct MarkedPart : Component, Marked {
    int mark() const override { return 7; }
};
template <int... N> void AddParts(GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Part<N>>(), ...);
}
} // namespace

// A type lookup on an object of 20 components: the last one by its own type, and an interface
// that only the last one has (the worst case of a walk through the list).
static void ComponentLookupOf20(benchmark::State& state) {
    World world;
    GameObject& go = world.CreateObject("busy");
    AddParts(go, std::make_integer_sequence<int, 19>{});
    go.AddComponent<MarkedPart>();
    world.RunFrame(0.02f);
    const bool byInterface = state.range(0) != 0;
    for (auto _ : state) {
        if (byInterface)
            benchmark::DoNotOptimize(go.GetComponent<Marked>());
        else
            benchmark::DoNotOptimize(go.GetComponent<MarkedPart>());
        benchmark::ClobberMemory(); // no hoisting the lookup out of the loop
    }
}
BENCHMARK(ComponentLookupOf20)->ArgName("interface")->Arg(0)->Arg(1);
