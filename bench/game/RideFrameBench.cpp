// One rendered frame of a ride at 1280x720: the meadow course scene as shipped (static scenery
// merged by its StaticBatchRoot, the obstacles of a packaged course, the horse of parts) seen by
// the riding camera while the horse is in the air over the first fence, drawn by the GL backend
// in an offscreen SDL window (llvmpipe on machines without a GPU). The frame is timed to
// glFinish (no buffer swap); counters report draw calls, triangles and cpu_ms, the CPU time of
// all the process's threads per frame (the rasteriser's included).
#include "bench/game/OffscreenGl.h"
#include "bench/game/ProcessCpu.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screen.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/GameSetup.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseSaveData.h"
#include "game/scenario/ScriptedRider.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

void BM_RenderedRideFrame1280x720(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    OffscreenGl gl = OpenOffscreenGl();
    if (!gl.backend) {
        state.SkipWithError("no GL window");
        return;
    }
    auto& backend = gl.backend;
    backend->SetShadows(state.range(0) != 0);
    backend->SetMultisample(static_cast<int>(state.range(1)));
    backend->SetEdgeFilter(state.range(2) != 0);
    engine::RegisterEngineComponents();
    engine::RegisterRenderComponents();
    game::RegisterComponents();
    {
        engine::World world;
        engine::InstallEngineStages(world);
        engine::RenderStage render(*backend);
        world.AddStage(render);
        engine::SceneManager scenes(world,
                                    [](std::string_view path) { return engine::Resources::LoadText(path); });
        if (!scenes.LoadSceneNow("Course_meadow")) {
            state.SkipWithError("no Course_meadow scene");
            return;
        }
        world.RunFrame(0.02f);
        CourseSelectionFlags::customMode = false;
        CourseSaveData::SelectedCourseFilePath = PackagedCoursePath("Meadow", "1_easy");
        BasicSceneLogic::SetSceneState(SceneState::riding);
        // Mid-jump over the first fence, as in the window smoke test's picture.
        RunScriptedRide(
            world, [&world] { world.RunFrame(0.02f); }, RideTiming::good, 2.6);
        world.RunFrame(0.0f, 0.0f);
        backend->Finish();
        const double cpuStart = ProcessCpuMilliseconds();
        for (auto _ : state) {
            world.RunFrame(0.0f, 0.0f);
            backend->Finish();
        }
        state.counters["cpu_ms"] = (ProcessCpuMilliseconds() - cpuStart) /
                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["draw_calls"] = static_cast<double>(backend->lastDrawCalls());
        state.counters["shadow_calls"] = static_cast<double>(backend->lastStats().shadowDrawCalls);
        state.counters["triangles"] = static_cast<double>(backend->lastStats().triangles);
        state.counters["samples"] = static_cast<double>(backend->multisample());
        state.counters["filtered"] = backend->edgeFilter() ? 1.0 : 0.0;
    }
}

} // namespace

BENCHMARK(BM_RenderedRideFrame1280x720)
    ->ArgNames({"shadows", "msaa", "filter"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1})
    ->Args({1, 4, 0})
    ->Args({0, 4, 0})
    ->Args({0, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
