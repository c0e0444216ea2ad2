// The stable's game logic: one frame of a paddock with 20 wandering horses (movement, turns,
// the look-ahead against every other horse, idles) under the scene camera, without drawing; and
// one held-touch event of the brushing game over the horse's coat (the scene ray cast, the
// rubbed distance, the progress notice). Both run on the real components in a bare world.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/BaseContent.h"
#include "game/horses/BrushCare.h"
#include "game/horses/Horse.h"
#include "game/horses/HorsesSetup.h"
#include "game/horses/Paddock.h"
#include "game/horses/PaddockHorse.h"

#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <string>

namespace {

void BM_StablePaddockFrame20Horses(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    RegisterStableComponents();
    engine::World world;
    engine::Random random(11);
    auto& root = world.CreateObject("Paddock");
    root.SetActive(false);
    auto& areas = world.CreateObject("Areas", &root.transform());
    for (auto [x, z, w, d] : {std::array<float, 4>{0, 9, 16, 7}, std::array<float, 4>{0, 9.5f, 11, 9}}) {
        auto& a = world.CreateObject("Area", &areas.transform());
        a.transform().SetPosition({x, 0, z});
        a.transform().SetLocalScale({w, 1, d});
    }
    auto& tmpl = world.CreateObject("Horse", &root.transform());
    tmpl.transform().SetPosition({0, 0, 9});
    tmpl.AddComponent<Horse>();
    tmpl.AddComponent<PaddockHorse>().idleFallbackDuration = 2.0f;
    auto& paddock = root.AddComponent<Paddock>();
    paddock.horseTemplate = &tmpl;
    paddock.areas = &areas;
    paddock.minHorseDistance = 1.2f;
    paddock.random = &random;
    root.SetActive(true);
    std::deque<HorseInfo> infos;
    for (int i = 0; i < 20; ++i) {
        HorseInfo& h = infos.emplace_back();
        h.id = "horse" + std::to_string(i);
        h.horseRace = HorseRace::mustang;
        paddock.AddHorse(h);
    }
    for (int i = 0; i < 300; ++i)
        world.RunFrame(1.0f / 60.0f); // past the first idles: some walk, some stand
    for (auto _ : state)
        world.RunFrame(1.0f / 60.0f);
    state.counters["horses"] = static_cast<double>(paddock.LiveHorses().size());
}
BENCHMARK(BM_StablePaddockFrame20Horses)->Unit(benchmark::kMicrosecond);

void BM_BrushingOneTouchMove(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    engine::Screen::Reset();
    engine::World world;
    engine::PhysicsStage::Install(world);
    auto& cam = world.CreateObject("Camera");
    cam.transform().SetPosition({0, 0, -5});
    cam.AddComponent<engine::Camera>();
    auto& coat = world.CreateObject("Coat");
    coat.SetLayer(IHorseCare::HORSE_CARE_LAYER);
    coat.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 0.2f});
    auto& brushObj = world.CreateObject("Brushing");
    auto& brush = brushObj.AddComponent<BrushCare>();
    brush.brushCompleteDistance = 1e12f;
    brush.Enable(nullptr);
    world.RunFrame(0.02f);
    brush.OnPressDown(InputData(&world, 0, InputData::InputPhase::PressBegin, {640, 360, 0}));
    float x = 640.0f, dir = 1.0f;
    for (auto _ : state) {
        x += dir * 8.0f;
        if (x > 720.0f || x < 560.0f) dir = -dir;
        // A fresh entry per event, as the router refills its pool: the ray cast is made anew.
        InputData move(&world, 0, InputData::InputPhase::Pressed, {x, 360, 0});
        benchmark::DoNotOptimize(brush.OnPressed(move));
    }
    state.counters["rubbed_px"] = brush.distanceCompleted;
}
BENCHMARK(BM_BrushingOneTouchMove)->Unit(benchmark::kMicrosecond);

} // namespace
