// Cost of one fixed step with a course-sized scene: 200 active dynamic bodies and 50 triggers.
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Measures three costs on one layout of a ground slab, 200 boxes and 50 trigger volumes: a step of
// a bare PhysicsWorld, a ray query that collects its hits, and a World frame with colliders and
// rigidbodies on top. BuildScene fills the bare world for the first two; the third repeats the
// same positions and layers with scene objects. Creation order in BuildScene matters, because the
// step benchmark addresses the boxes by body id.
void BuildScene(PhysicsWorld& w) {
    BodyDesc ground;
    // The slab is 1 high, so a centre at -0.5 puts its top face at y = 0.
    ground.position = Vec3(0, -0.5f, 0);
    ground.layer = 31;
    ShapeDesc slab;
    slab.size = Vec3(200, 1, 200);
    ground.shapes = {slab};
    w.CreateBody(ground);
    for (int i = 0; i < 200; ++i) {
        BodyDesc d;
        d.type = BodyType::Dynamic;
        // Two layers of 10 by 10 boxes. Box 137 is column 7, row 3, layer 1, at (10.5, 1.7, 4.5).
        // The lower layer touches the ground and the upper one starts 0.2 above it.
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
        // Ten by five triggers, on every second row of boxes and 2 high, so each one overlaps a
        // box of both layers from the start.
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
            // Relies on ids being handed out in creation order from 1: the ground is 1 and the
            // boxes are 2 to 201. A body created before the boxes would shift this range.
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
    // Two simulated seconds outside the timing, so the query meets boxes that have had time to
    // settle.
    for (int i = 0; i < 100; ++i)
        w.Step(0.02f);
    // The ray starts beside the grid at the centre height of the lower layer and drifts in z, from
    // 0.2 at x = -5 to 2.05 at the last column, x = 13.5.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            w.RaycastAll(Vec3(-5, 0.5f, 0.2f), Vec3(1, 0, 0.1f), -1.0f, kAllLayers, true));
}
BENCHMARK(BM_PhysicsRaycastAll)->Unit(benchmark::kMicrosecond);

} // namespace

// The same scene as scene objects: what a frame's physics costs with the component layer on top
// (pose sync, step, write-back of 200 dynamic poses, event delivery).
namespace {

void BM_PhysicsStageFrame200Bodies50Triggers(benchmark::State& state) {
    World world;
    PhysicsStage::Install(world);
    GameObject& ground = world.CreateObject("Ground");
    ground.SetLayer(31);
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(200, 1, 200));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = world.CreateObject("Box");
        go.SetLayer(21);
        // Same grid formula as in BuildScene; change both together or the two figures stop being
        // comparable.
        go.transform().SetPosition(Vec3(static_cast<float>(i % 10) * 1.5f,
                                        0.5f + static_cast<float>(i / 100) * 1.2f,
                                        static_cast<float>((i / 10) % 10) * 1.5f));
        go.AddComponent<BoxCollider>();
        bodies.push_back(&go.AddComponent<Rigidbody>());
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& go = world.CreateObject("Sensor");
        go.SetLayer(3);
        go.transform().SetPosition(
            Vec3(static_cast<float>(i % 10) * 1.5f, 1.0f, static_cast<float>(i / 10) * 3.0f));
        auto& t = go.AddComponent<BoxCollider>();
        t.SetSize(Vec3(1.0f, 2.0f, 1.0f));
        t.SetTrigger(true);
    }
    // One untimed frame first, so first-frame work on the new objects is not measured.
    world.RunFrame(0.02f);
    int steps = 0;
    for (auto _ : state) {
        // The same upward kick every 25 frames as in the bare step benchmark, here through
        // component pointers instead of ids.
        if (steps++ % 25 == 0) {
            state.PauseTiming();
            for (Rigidbody* rb : bodies)
                rb->SetVelocity(Vec3(0, 2.0f, 0));
            state.ResumeTiming();
        }
        world.RunFrame(0.02f);
    }
}
BENCHMARK(BM_PhysicsStageFrame200Bodies50Triggers)->Unit(benchmark::kMillisecond);

} // namespace
