// The game as a player's machine runs it, whole processes (exec, dynamic loading, start-up, exit):
// - Start to the first drawn frame: the game started in a 1280x720 window (offscreen driver,
//   software GL; its returning player's folder) until it says its first frame is out, beside a
//   plain SDL2 program that opens the same GL window, clears it and swaps once. Neither's exit
//   counts. BM_StartToFirstFrameSideBySide runs the two in turns, so both see the same machine.
//     game:0  the plain SDL2 GL window      game:1  the game (`--frames 1 --stats`)
// - The whole headless scenario ride of a meadow course in a fresh player folder, from exec to
//   exit (`select-course packaged meadow N`, `ride good`), against the ride's own stopwatch.
// Figures are medians over the iterations; `load` is the machine's one-minute load average when
// the benchmark began (other work on the machine slows both sides).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double untilMark = -1.0; // seconds until a line containing the mark came (-1: never)
    double untilExit = -1.0; // seconds until the process ended
    int status = -1;
    std::string output;
};

// Runs `argv` with stdout on a pipe. With a mark, the run counts until that line and the rest
// is drained; without one, the whole output is kept.
Run RunProcess(const std::vector<std::string>& argv, const std::string& mark) {
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    auto since = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[4096];
    while (spawned == 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
        if (!mark.empty() && run.untilMark < 0.0 && run.output.find(mark) != std::string::npos)
            run.untilMark = since();
    }
    close(out[0]);
    if (spawned == 0) {
        waitpid(child, &run.status, 0);
        run.untilExit = since();
    }
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = -1.0;
    in >> load;
    return load;
}

std::filesystem::path TempFolder(const std::string& what) {
    return std::filesystem::temp_directory_path() / ("hoofline_" + what + "_" + std::to_string(getpid()));
}

std::vector<std::string> GameWindowArgs(const std::filesystem::path& dir) {
    return {HOOFLINE_BENCH_GAME_EXE, "--frames", "1", "--stats", "--data-dir", dir.string()};
}
constexpr const char* kGameMark = "stats: first frame";
constexpr const char* kPlainMark = "first frame";

void BM_StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const double load = LoadAverage();
    const std::filesystem::path dir = TempFolder("first_frame");
    std::vector<std::string> argv = {HOOFLINE_BENCH_PLAIN_EXE};
    std::string mark = kPlainMark;
    if (state.range(0) != 0) {
        argv = GameWindowArgs(dir);
        mark = kGameMark;
        if (RunProcess(argv, mark).untilMark < 0.0) { // the player's folder exists from here on
            state.SkipWithError("the game drew no frame");
            return;
        }
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = RunProcess(argv, mark).untilMark;
        if (seconds < 0.0) {
            state.SkipWithError("no first frame");
            break;
        }
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(dir);
    state.counters["median_ms"] = Median(times) * 1e3;
    state.counters["load"] = load;
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The plain program and the game in turns; the figure that matters is `ratio`.
void BM_StartToFirstFrameSideBySide(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const double load = LoadAverage();
    const std::filesystem::path dir = TempFolder("first_frame_pair");
    const std::vector<std::string> game = GameWindowArgs(dir);
    const std::vector<std::string> plain = {HOOFLINE_BENCH_PLAIN_EXE};
    if (RunProcess(game, kGameMark).untilMark < 0.0) {
        state.SkipWithError("the game drew no frame");
        return;
    }
    std::vector<double> games, plains;
    for (auto _ : state) {
        const double p = RunProcess(plain, kPlainMark).untilMark;
        const double g = RunProcess(game, kGameMark).untilMark;
        if (p < 0.0 || g < 0.0) {
            state.SkipWithError("no first frame");
            break;
        }
        plains.push_back(p);
        games.push_back(g);
        state.SetIterationTime(g);
    }
    std::filesystem::remove_all(dir);
    const double plainMs = Median(plains) * 1e3, gameMs = Median(games) * 1e3;
    state.counters["plain_ms"] = plainMs;
    state.counters["game_ms"] = gameMs;
    state.counters["ratio"] = plainMs > 0.0 ? gameMs / plainMs : 0.0;
    state.counters["load"] = load;
}
BENCHMARK(BM_StartToFirstFrameSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

double StopwatchOf(const std::string& output) {
    const size_t at = output.rfind("time=");
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 5);
}

// x_stopwatch: the ride's stopwatch seconds per wall second of the whole process (median run).
void BM_HeadlessRideProcess(benchmark::State& state) {
    const double load = LoadAverage();
    const std::filesystem::path dir = TempFolder("ride_process");
    const std::filesystem::path script = dir.string() + ".scn";
    {
        std::ofstream out(script);
        out << "select-course packaged meadow " << state.range(0) << "\nride good\n";
    }
    const std::vector<std::string> argv = {
        HOOFLINE_BENCH_GAME_EXE, "--headless", "--data-dir", dir.string(), "--scenario", script.string()};
    std::vector<double> walls;
    double stopwatch = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir); // a fresh player's folder every time
        const Run run = RunProcess(argv, "");
        stopwatch = StopwatchOf(run.output);
        if (run.status != 0 || stopwatch <= 0.0) {
            state.SkipWithError("the scripted ride failed");
            break;
        }
        walls.push_back(run.untilExit);
        state.SetIterationTime(run.untilExit);
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
    const double wall = Median(walls);
    state.counters["wall_ms"] = wall * 1e3;
    state.counters["stopwatch_s"] = stopwatch;
    state.counters["x_stopwatch"] = wall > 0.0 ? stopwatch / wall : 0.0;
    state.counters["load"] = load;
}
BENCHMARK(BM_HeadlessRideProcess)
    ->ArgName("meadow")
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

} // namespace
