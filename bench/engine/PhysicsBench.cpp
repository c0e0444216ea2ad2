// Cost of one fixed step with a course-sized scene: 200 active dynamic bodies and 50 triggers.
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void BuildScene(PhysicsWorld& w) {
    BodyDesc ground;
    ground.position = Vec3(0, -0.5f, 0);
    ground.layer = 31;
    ShapeDesc slab;
    slab.size = Vec3(200, 1, 200);
    ground.shapes = {slab};
    w.CreateBody(ground);
    for (int i = 0; i < 200; ++i) {
        BodyDesc d;
        d.type = BodyType::Dynamic;
        d.position = Vec3(static_cast<float>(i % 10) * 1.5f, 0.5f + static_cast<float>(i / 100) * 1.2f,
                          static_cast<float>((i / 10) % 10) * 1.5f);
        d.layer = 21;
        ShapeDesc box;
        box.size = Vec3(1.0f);
        d.shapes = {box};
        w.CreateBody(d);
    }
    for (int i = 0; i < 50; ++i) {
        BodyDesc d;
        d.position = Vec3(static_cast<float>(i % 10) * 1.5f, 1.0f, static_cast<float>(i / 10) * 3.0f);
        d.layer = 3;
        ShapeDesc t;
        t.size = Vec3(1.0f, 2.0f, 1.0f);
        t.isTrigger = true;
        d.shapes = {t};
        w.CreateBody(d);
    }
}

void BM_PhysicsStep200Bodies50Triggers(benchmark::State& state) {
    PhysicsWorld w;
    BuildScene(w);
    int steps = 0;
    for (auto _ : state) {
        // Keep every body awake so the figure is the busy case, not a sleeping pile.
        if (steps++ % 25 == 0) {
            state.PauseTiming();
            for (uint32_t id = 2; id <= 201; ++id)
                w.SetVelocity(BodyId{id}, Vec3(0, 2.0f, 0));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(w.Step(0.02f).size());
    }
}
BENCHMARK(BM_PhysicsStep200Bodies50Triggers)->Unit(benchmark::kMillisecond);

void BM_PhysicsRaycastAll(benchmark::State& state) {
    PhysicsWorld w;
    BuildScene(w);
    for (int i = 0; i < 100; ++i)
        w.Step(0.02f);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            w.RaycastAll(Vec3(-5, 0.5f, 0.2f), Vec3(1, 0, 0.1f), -1.0f, kAllLayers, true));
}
BENCHMARK(BM_PhysicsRaycastAll)->Unit(benchmark::kMicrosecond);

} // namespace
