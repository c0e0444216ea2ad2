// Hoofline: picks the platform (window or headless), builds the game and runs it.
#include "app/AppHost.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void PrintUsage() {
    std::printf(
        "usage: hoofline [options]\n"
        "  --headless              run without a window (virtual clocks, simulated services)\n"
        "  --scenario FILE         run an end-to-end script (needs --headless)\n"
        "  --screenshot FILE       write a PNG of the last frame\n"
        "  --data-dir DIR          the player's folder (default $XDG_DATA_HOME/hoofline)\n"
        "  --fresh                 start with an empty player folder (headless runs with --data-dir only)\n"
        "  --assets DIR            packaged content folder\n"
        "  --scene NAME            first scene\n"
        "  hoofline://...          open a deep link at start\n");
}

bool ParseArgs(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hoofline: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--fresh") o.fresh = true;
        else if (a == "--scenario") { if (!next(o.scenario)) return false; }
        else if (a == "--screenshot") { if (!next(o.screenshot)) return false; }
        else if (a == "--data-dir") { if (!next(v)) return false; o.dataDir = v; }
        else if (a == "--assets") { if (!next(v)) return false; o.assets = v; }
        else if (a == "--scene") { if (!next(o.firstScene)) return false; }
        else if (a.rfind("hoofline://", 0) == 0) o.launchUrl = a;
        else if (a == "--help" || a == "-h") { PrintUsage(); std::exit(0); }
        else {
            std::fprintf(stderr, "hoofline: unknown option '%s'\n", a.c_str());
            PrintUsage();
            return false;
        }
    }
    if (!o.scenario.empty() && !o.headless) {
        std::fprintf(stderr, "hoofline: --scenario runs headless; add --headless\n");
        return false;
    }
    return true;
}

// Only a scripted run in a folder named on the command line may be wiped: never a player's own.
bool WipeForFreshStart(const AppOptions& o) {
    if (!o.fresh) return true;
    if (!o.headless || o.dataDir.empty()) {
        std::fprintf(stderr, "hoofline: --fresh needs --headless and --data-dir\n");
        return false;
    }
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "hoofline: cannot empty %s: %s\n", o.dataDir.string().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

int RunScenario(AppHost& host, const std::string& file) {
    engine::ScenarioRunner runner;
    engine::RegisterEngineScenarioCommands(runner, host);
    game::RegisterScenarioCommands(runner, host);
    return runner.RunFile(file);
}

bool HasDisplay() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || (video && *video);
}

} // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (!ParseArgs(argc, argv, options)) return 2;
    if (!WipeForFreshStart(options)) return 2;

    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "hoofline: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "  Run a script headless:   hoofline --headless --scenario tests/scenarios/FILE.scn\n"
                     "  Or use a virtual screen: xvfb-run -a hoofline\n");
        return 1;
    }

    AppHost host(options);
    if (!host.Start()) return 1;
    int status = 0;
    if (!options.scenario.empty()) {
        status = RunScenario(host, options.scenario);
    } else if (options.headless) {
        // Without a script, a headless run plays one second and stops (a smoke test).
        for (int i = 0; i < 50; ++i) host.RunFrame(host.frameTime(), host.frameTime());
    } else {
        std::fprintf(stderr, "hoofline: the window platform is not built into this version yet; use --headless\n");
        status = 1;
    }
    host.Stop();
    return status;
}
