// One frame of a ride as a player sees it in a window at 1280x720: the whole app (AppHost with its
// screens, the riding screen's buttons, clock and coin bar, the location's scenery, the horse of
// parts with its reins) drawn by the GL backend into an offscreen SDL window and presented, the
// present finishing the frame on that driver (glFinish), so the figure is the frame's real cost.
// The ride is the packaged meadow course 1 started by the scenario commands and left running
// mid-course; each iteration is one frame of 1/60 s. On machines without a GPU this is llvmpipe,
// whose threads share the machine's cores: read the figure with the machine's load beside it.
//   draw_calls, triangles  of the last frame (shadow casters included)
//   samples                multisampling of the 3D passes (0: off)
//   filtered               whether the edge filter smoothed the 3D picture
//   cpu_ms                 CPU time of all the process's threads per frame (the rasteriser's too)
//   font_sizes, glyph_pages, glyph_kib  the UI's text: sizes shown so far and the textures they share
#include "app/AppHost.h"
#include "bench/game/ProcessCpu.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformScenarioCommands.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/GameSetup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_WindowRideFrame1280x720(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hoofline_window_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    AppOptions options;
    options.dataDir = dir;
    options.fast = true;
    options.shadows = state.range(0) != 0;
    options.multisample = static_cast<int>(state.range(1));
    options.edgeFilter = state.range(2) != 0;
    game::BeginScriptedRun();
    {
        AppHost host(options);
        auto* gl = host.Start() ? dynamic_cast<engine::gl::GlRenderBackend*>(&host.renderBackend()) : nullptr;
        if (!gl) {
            state.SkipWithError("no GL window");
            return;
        }
        engine::ScenarioRunner runner;
        engine::RegisterEngineScenarioCommands(runner, host);
        engine::RegisterPlatformScenarioCommands(runner, host);
        game::RegisterScenarioCommands(runner, host);
        // Mid-course on the riding screen: the horse cantering on between the first fences.
        std::fflush(stdout);
        const int failed = runner.RunText("select-course packaged meadow 1\nride good 3\n", "ride");
        std::fflush(stdout);
        if (failed) {
            state.SkipWithError("the scripted ride failed");
            return;
        }
        const double cpuStart = ProcessCpuMilliseconds();
        for (auto _ : state)
            host.RunFrame(1.0f / 60.0f, 1.0f / 60.0f);
        state.counters["cpu_ms"] = (ProcessCpuMilliseconds() - cpuStart) / 240.0;
        const engine::gl::GlRenderStats& s = gl->lastStats();
        state.counters["draw_calls"] = static_cast<double>(s.drawCalls);
        state.counters["triangles"] = static_cast<double>(s.triangles);
        state.counters["samples"] = static_cast<double>(s.samples);
        state.counters["filtered"] = s.edgeFilter ? 1.0 : 0.0;
        state.counters["font_sizes"] = static_cast<double>(s.fontSizes);
        state.counters["glyph_pages"] = static_cast<double>(s.glyphPages);
        state.counters["glyph_kib"] = static_cast<double>(s.glyphBytes / 1024);
        host.Stop();
    }
    std::filesystem::remove_all(dir);
}

} // namespace

// 240 frames: four seconds of the ride, which stays on the course for all of them.
BENCHMARK(BM_WindowRideFrame1280x720)
    ->ArgNames({"shadows", "msaa", "filter"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({0, 4, 0})
    ->Args({0, 2, 0})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
