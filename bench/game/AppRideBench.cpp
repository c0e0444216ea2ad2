// The headless app path as a scenario run takes it: AppHost with its player folder, store, screens
// and the null renderer, the scenario commands, `select-course packaged meadow N` and `ride good`
// (start-up, countdown and course end included). Unlike BM_HeadlessRide, which steps a bare world,
// this pays for everything a test ride pays for.
//   x_stopwatch  the ride's own stopwatch seconds per wall second of the whole run
//   frame_us     wall microseconds per frame of the `ride good` command
//   frames       frames the ride command ran
#include "app/AppHost.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformScenarioCommands.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/GameSetup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class CountingHost : public AppHost {
public:
    using AppHost::AppHost;
    void RunFrame(float gameDelta, float realDelta) override {
        ++frames;
        AppHost::RunFrame(gameDelta, realDelta);
    }
    long frames = 0;
};

// Script output goes to a file while timed: the figure is the game's, not the terminal's.
class StdoutToFile {
public:
    explicit StdoutToFile(const std::filesystem::path& file) {
        std::fflush(stdout);
        m_saved = dup(1);
        if (std::FILE* f = std::freopen(file.c_str(), "w", stdout)) (void)f;
    }
    ~StdoutToFile() {
        std::fflush(stdout);
        if (m_saved >= 0) {
            dup2(m_saved, 1);
            close(m_saved);
        }
    }

private:
    int m_saved = -1;
};

double StopwatchOf(const std::filesystem::path& output) {
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t at = s.rfind("time=");
    return at == std::string::npos ? 0.0 : std::atof(s.c_str() + at + 5);
}

void BM_HeadlessAppRide(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hoofline_app_bench_" + std::to_string(getpid()));
    const std::filesystem::path output = dir.string() + ".out";
    const std::string course = std::to_string(state.range(0));
    double stopwatch = 0.0, wall = 0.0, rideWall = 0.0;
    long rideFrames = 0;
    int failed = 0;
    // One ride start to end; false when the host would not start. Adds to the figures.
    auto ride = [&]() {
        std::filesystem::remove_all(dir);
        const auto start = std::chrono::steady_clock::now();
        double rideSeconds = 0.0;
        {
            StdoutToFile quiet(output);
            AppOptions options;
            options.headless = true;
            options.dataDir = dir;
            CountingHost host(options);
            if (!host.Start()) {
                failed = 1;
                return false;
            }
            engine::ScenarioRunner runner;
            engine::RegisterEngineScenarioCommands(runner, host);
            engine::RegisterPlatformScenarioCommands(runner, host);
            game::RegisterScenarioCommands(runner, host);
            failed += runner.RunText("select-course packaged meadow " + course + "\n", "select");
            const long before = host.frames;
            const auto rideStart = std::chrono::steady_clock::now();
            failed += runner.RunText("ride good\n", "ride");
            rideWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - rideStart).count();
            rideFrames += host.frames - before;
            host.Stop();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rideSeconds = StopwatchOf(output);
        stopwatch += rideSeconds;
        return true;
    };
    // As the game's main does for a script: scripts begin in the main scene, not a player's start.
    game::BeginScriptedRun();
    for (auto _ : state)
        if (!ride()) break;
    std::filesystem::remove_all(dir);
    if (!failed) std::filesystem::remove(output);
    if (failed) state.SkipWithError("the scripted ride failed");
    state.counters["x_stopwatch"] = wall > 0.0 ? stopwatch / wall : 0.0;
    state.counters["frame_us"] = rideFrames > 0 ? rideWall * 1e6 / static_cast<double>(rideFrames) : 0.0;
    state.counters["frames"] = static_cast<double>(rideFrames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessAppRide)
    ->ArgName("meadow")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
