// A headless ride of a packaged course by the scripted rider: the whole game world (physics,
// animation, the horse, the obstacles) stepped at 50 frames per second. Reported as simulated
// seconds per wall-clock second ("x_realtime"); the game needs well over 200 for test rides.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/GameSetup.h"
#include "game/core/scene/BasicSceneLogic.h"
#include "game/core/scene/CourseSelectionFlags.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseSaveData.h"
#include "game/scenario/ScriptedRider.h"

#include <benchmark/benchmark.h>

#include <chrono>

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

} // namespace
