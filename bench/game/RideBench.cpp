// A headless ride of a packaged course by the scripted rider: the whole game world (physics,
// animation, the horse, the obstacles) stepped at 50 frames per second. Reported as simulated
// seconds per wall-clock second ("x_realtime"); the game needs well over 200 for test rides.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/GameSetup.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseFile.h"
#include "game/courses/CourseSaveData.h"
#include "game/scenario/ScriptedRider.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void BM_HeadlessRide(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    engine::RegisterEngineComponents();
    game::RegisterComponents();
    double simulated = 0.0;
    double wall = 0.0;
    int32_t jumped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        engine::InstallEngineStages(world);
        engine::SceneManager scenes(world,
                                    [](std::string_view path) { return engine::Resources::LoadText(path); });
        if (!scenes.LoadSceneNow("Course_meadow")) {
            state.SkipWithError("no Course_meadow scene");
            return;
        }
        world.RunFrame(0.02f);
        CourseSelectionFlags::customMode = false;
        CourseSaveData::SelectedCourseFilePath = PackagedCoursePath("Meadow", "4_hard");
        BasicSceneLogic::SetSceneState(SceneState::riding);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const RideResult ride = RunScriptedRide(
            world, [&world] { world.RunFrame(0.02f); }, RideTiming::good, 120.0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += ride.seconds + (ride.finished ? 2.0 : 0.0);
        jumped = ride.jumped;
    }
    state.counters["x_realtime"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["jumped"] = jumped;
}
BENCHMARK(BM_HeadlessRide)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cost of a course's size: one headless frame of the meadow in the riding state (the horse
// at its spawn, the timer running) with N obstacles placed on a grid over the arena, as a
// player's course file holds them. The per-obstacle cost is the slope between the arguments.
void BM_HeadlessFrameObstacles(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    engine::RegisterEngineComponents();
    game::RegisterComponents();
    const int count = static_cast<int>(state.range(0));
    std::vector<ObstacleData> records{{"meadow_spawn", {0.0f, 0.0f, -45.0f}, {0.0f, 0.0f, 0.0f}}};
    const char* kinds[] = {"meadow_vertical", "meadow_oxer", "meadow_wall", "meadow_water"};
    for (int i = 0; i < count; ++i)
        records.push_back(
            {kinds[i % 4],
             {-32.0f + 3.3f * static_cast<float>(i % 20), 0.0f, -40.0f + 8.0f * static_cast<float>(i / 20)},
             {0.0f, 90.0f, 0.0f}});
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("hoofline_obstacles_" + std::to_string(getpid()) + "_" + std::to_string(count));
    {
        const CourseFileWriteResult bytes = WriteCourseFile(600, records, count);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.bytes.data()),
                  static_cast<std::streamsize>(bytes.bytes.size()));
    }
    engine::World world;
    engine::InstallEngineStages(world);
    engine::SceneManager scenes(world,
                                [](std::string_view path) { return engine::Resources::LoadText(path); });
    if (!scenes.LoadSceneNow("Course_meadow")) {
        state.SkipWithError("no Course_meadow scene");
        return;
    }
    world.RunFrame(0.02f);
    CourseSelectionFlags::customMode = true;
    CourseSaveData::SelectedCourseFilePath = file.string();
    BasicSceneLogic::SetSceneState(SceneState::riding);
    for (int i = 0; i < 250; ++i) // the countdown, and the obstacles settle
        world.RunFrame(0.02f);
    for (auto _ : state)
        world.RunFrame(0.02f);
    const engine::GameObject* root =
        BasicSceneLogic::instance ? BasicSceneLogic::instance->ObstacleRoot() : nullptr;
    state.counters["placed"] = root ? static_cast<double>(root->transform().childCount()) : 0.0;
    CourseSelectionFlags::customMode = false;
    CourseSaveData::SelectedCourseFilePath.clear();
    std::filesystem::remove(file);
}
BENCHMARK(BM_HeadlessFrameObstacles)
    ->ArgName("obstacles")
    ->Arg(6)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

} // namespace
