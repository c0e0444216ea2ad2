// Start to the first drawn frame, as a player sees it: the game started as a process in a
// 1280x720 window (offscreen driver, software GL; its returning player's folder) until it says
// its first frame is out, beside a plain SDL2 program that opens the same GL window, clears it
// and swaps once. Both include exec, dynamic loading and the GL context; neither its exit.
//   game:0  the plain SDL2 GL window      game:1  the game (`--frames 1 --stats`)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs `argv` with stdout on a pipe; seconds until a line containing `mark` came, or -1.
double SecondsUntil(const std::vector<std::string>& argv, const std::string& mark) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1.0;
    std::string seen;
    char buffer[4096];
    while (spawned == 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(mark) != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    // Drain the rest so the child never blocks on a full pipe, then reap it.
    while (spawned == 0 && read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    if (spawned == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return seconds;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hoofline_first_frame_" + std::to_string(getpid()));
    std::vector<std::string> argv;
    std::string mark = "first frame";
    if (state.range(0) == 0) {
        argv = {HOOFLINE_BENCH_PLAIN_EXE};
    } else {
        argv = {HOOFLINE_BENCH_GAME_EXE, "--frames", "1", "--stats", "--data-dir", dir.string()};
        mark = "stats: first frame";
        if (SecondsUntil(argv, mark) < 0.0) { // the player's folder exists from here on
            state.SkipWithError("the game drew no frame");
            return;
        }
    }
    for (auto _ : state) {
        const double seconds = SecondsUntil(argv, mark);
        if (seconds < 0.0) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
