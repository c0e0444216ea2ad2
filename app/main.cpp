// Hoofline: picks the platform (window or headless), builds the game and runs it.
#include "app/AppHost.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformScenarioCommands.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void PrintUsage() {
    std::printf(
        "usage: hoofline [options]\n"
        "  --headless              run without a window (virtual clocks, simulated services)\n"
        "  --scenario FILE         run an end-to-end script (headless, or in a window to watch it)\n"
        "  --screenshot FILE       write a PNG after the scenario or after --frames N (window runs)\n"
        "  --frames N              stop a window run after N frames\n"
        "  --size WxH              window size in pixels (default 1280x720)\n"
        "  --fast                  do not pace a scenario in a window to real time\n"
        "  --shadows, --no-shadows draw with or without the sun's shadows (default: with a GPU only)\n"
        "  --msaa N, --no-msaa     smooth the 3D edges with N samples per pixel, or not (default: 4\n"
        "                          with a GPU only)\n"
        "  --edge-filter, --no-edge-filter\n"
        "                          smooth the 3D edges with one pass over the picture instead, or not\n"
        "                          (default: on software GL, where multisampling is off)\n"
        "  --stats                 print frame statistics every 120 frames: frame time by step, draw\n"
        "                          calls, triangles\n"
        "  --data-dir DIR          the player's folder (default $XDG_DATA_HOME/hoofline)\n"
        "  --fresh                 start with an empty player folder (headless runs with --data-dir only;\n"
        "                          only a folder the game made, and only the game's own files in it)\n"
        "  --assets DIR            packaged content folder\n"
        "  --scene NAME            first scene\n"
        "  hoofline://...          open a deep link at start\n");
}

// Both limits are inclusive and hold for width and height alike; the error text of --size prints
// them too.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;

// Accepts plain decimal digits only, so signs, spaces and fractions are refused. The limit of nine
// digits keeps the largest value at 999999999, which fits an int, so std::stoi cannot throw for
// range. Zero is refused by the result, but out has been written by then; callers must go by the
// return value.
bool ParseCount(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return out >= 1;
}

// Splits at the first x of either case: "1280x720" gives "1280" and "720". A missing side leaves
// an empty text and a second x leaves a non-digit, and ParseCount refuses both. The outputs are
// written only once both sides have passed, so a refused size leaves the defaults as they were.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseCount(text.substr(0, x), w) || !ParseCount(text.substr(x + 1), h)) return false;
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

// Reads the options from left to right into o, so a repeated option keeps its last value. On the
// first bad one it prints the reason and returns false, leaving o partly filled; main then ends
// before anything is built from it.
bool ParseArgs(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the value of the current option. Moving i forward makes
        // the loop skip that argument, so it is not parsed as an option of its own.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "hoofline: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--fresh")
            o.fresh = true;
        else if (a == "--scenario") {
            if (!next(o.scenario)) return false;
        } else if (a == "--screenshot") {
            if (!next(o.screenshot)) return false;
        } else if (a == "--data-dir") {
            if (!next(v)) return false;
            // An empty value would quietly fall back to the player's real folder.
            if (v.empty()) {
                std::fprintf(stderr, "hoofline: --data-dir needs a folder, not an empty text\n");
                return false;
            }
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!next(v)) return false;
            // With an error code the check does not throw on a file system error: it returns
            // false, and the folder is reported as missing.
            std::error_code ec;
            if (v.empty() || !std::filesystem::is_directory(v, ec)) {
                std::fprintf(stderr, "hoofline: --assets %s: no such folder\n",
                             v.empty() ? "\"\"" : v.c_str());
                return false;
            }
            o.assets = v;
        } else if (a == "--scene") {
            if (!next(o.firstScene)) return false;
        } else if (a == "--fast")
            o.fast = true;
        else if (a == "--no-shadows")
            o.shadows = false;
        else if (a == "--shadows")
            o.shadows = true;
        else if (a == "--no-msaa")
            o.multisample = 0;
        else if (a == "--edge-filter")
            o.edgeFilter = true;
        else if (a == "--no-edge-filter")
            o.edgeFilter = false;
        else if (a == "--msaa") {
            if (!next(v)) return false;
            int samples = 0;
            // ParseCount refuses 0 here, so switching multisampling off is left to --no-msaa,
            // which stores 0. Leaving both options out keeps the value unset, and AppHost then
            // chooses by the kind of renderer.
            if (!ParseCount(v, samples) || samples > 16) {
                std::fprintf(stderr, "hoofline: --msaa needs a number of samples from 1 to 16, not '%s'\n",
                             v.c_str());
                return false;
            }
            o.multisample = samples;
        } else if (a == "--stats")
            o.stats = true;
        else if (a == "--frames") {
            if (!next(v)) return false;
            if (!ParseCount(v, o.frames)) {
                std::fprintf(stderr, "hoofline: --frames needs a whole number from 1, not '%s'\n", v.c_str());
                return false;
            }
        } else if (a == "--size") {
            if (!next(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                std::fprintf(stderr, "hoofline: --size needs WIDTHxHEIGHT (each %d to %d), not '%s'\n",
                             kMinSide, kMaxSide, v.c_str());
                return false;
            }
        } else if (a.rfind("hoofline://", 0) == 0)
            o.launchUrl = a;
        else if (a == "--help" || a == "-h") {
            // Ends the process at once with success, so arguments after --help are not looked at
            // and no folder or window is touched.
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "hoofline: unknown option '%s'\n", a.c_str());
            PrintUsage();
            return false;
        }
    }
    // Checked after the loop so that the two options clash in either order. The default of -1
    // means no limit, so a positive count can only come from --frames.
    if (o.headless && o.frames > 0) {
        std::fprintf(
            stderr, "hoofline: --frames is for window runs; headless runs use a scenario's frames command\n");
        return false;
    }
    return true;
}

// What the game itself keeps in a player folder; a fresh start removes these and nothing else.
constexpr std::string_view kOwnFiles[] = {"keyvalues.db", "courses", "store_simulator"};

// Only a scripted run in a folder named on the command line may be wiped: never a player's own,
// and never a folder the game did not make.
bool WipeForFreshStart(const AppOptions& o) {
    // Without --fresh there is nothing to wipe, and that counts as success.
    if (!o.fresh) return true;
    if (!o.headless || o.dataDir.empty()) {
        std::fprintf(stderr, "hoofline: --fresh needs --headless and --data-dir\n");
        return false;
    }
    std::string why;
    // The folder itself is judged by PlayerFolder, which gets the list of names that may go; why
    // carries its reason for a refusal to the message below.
    if (!engine::PlayerFolder::WipeForFreshStart(o.dataDir, kOwnFiles, why)) {
        std::fprintf(stderr, "hoofline: --fresh refused: %s\n", why.c_str());
        return false;
    }
    return true;
}

// Runs the script against a host that has already started and returns the runner's result, which
// main uses as the exit status. The commands must be registered before RunFile. The lambda below
// holds references to runner and host, and both outlive the run.
int RunScenario(AppHost& host, const std::string& file) {
    engine::ScenarioRunner runner;
    engine::RegisterEngineScenarioCommands(runner, host);
    engine::RegisterPlatformScenarioCommands(runner, host);
    game::RegisterScenarioCommands(runner, host);
    // A picture of the frame as it is now (mid-jump, the result screen). Headless runs draw
    // nothing, so there the command only says so: the same script runs both ways.
    runner.Register(
        "screenshot", 1, "screenshot FILE", [&runner, &host](const engine::ScenarioRunner::Args& a) {
            if (host.options().headless) {
                runner.Print("screenshot " + a[0] + " skipped: headless runs draw nothing");
                return true;
            }
            // Fail is called only when the picture was not written, and its result then becomes
            // the command's result.
            return host.SaveScreenshot(a[0]) || runner.Fail("screenshot " + a[0] + " could not be written");
        });
    return runner.RunFile(file);
}

// A guess from the environment alone, made before any window is tried. DISPLAY and WAYLAND_DISPLAY
// count as soon as they are set, while SDL_VIDEODRIVER must also be non-empty; that one lets an
// offscreen run through with no display.
bool HasDisplay() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || (video && *video);
}

} // namespace

// Exit status 2 means a refused command line or wipe, and 1 a missing display, a failed start or
// an unwritten screenshot; otherwise a script's own result is returned. The wipe has to come
// before Start, which opens the player's folder and its store.
int main(int argc, char** argv) {
    AppOptions options;
    if (!ParseArgs(argc, argv, options)) return 2;
    if (!WipeForFreshStart(options)) return 2;

    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "hoofline: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "  Run a script headless:   hoofline --headless --scenario tests/scenarios/FILE.scn\n"
                     "  Or use a virtual screen: xvfb-run -a hoofline\n"
                     "  Or draw without a display: SDL_VIDEODRIVER=offscreen hoofline --frames 60 "
                     "--screenshot shot.png\n");
        return 1;
    }

    // Called before Start, because Start already builds the world and loads the first scene.
    if (!options.scenario.empty()) game::BeginScriptedRun();
    AppHost host(options);
    if (!host.Start()) {
        if (!options.headless)
            std::fprintf(
                stderr, "hoofline: no window could be opened (see the log above).\n"
                        "  Run a script headless:   hoofline --headless --scenario tests/scenarios/FILE.scn\n"
                        "  Or without any display:  SDL_VIDEODRIVER=offscreen hoofline --frames 60 "
                        "--screenshot shot.png\n");
        return 1;
    }
    int status = 0;
    // A script takes precedence over both other ways to run. The headless loop below makes 50
    // frames of the host's default 0.02 s, which adds up to one second of game time.
    if (!options.scenario.empty()) {
        status = RunScenario(host, options.scenario);
    } else if (options.headless) {
        // Without a script, a headless run plays one second and stops (a smoke test).
        for (int i = 0; i < 50; ++i)
            host.RunFrame(host.frameTime(), host.frameTime());
    } else {
        host.RunWindowLoop();
    }
    // The picture needs the world, so it is taken before Stop destroys it. A failed picture turns
    // a status of 0 into 1, but a script's own failure status is kept.
    if (!options.screenshot.empty() && host.running() && !host.SaveScreenshot(options.screenshot) &&
        status == 0)
        status = 1;
    // Stopping here prints the last statistics and flushes the store before main returns. The
    // host's destructor calls Stop again, which then finds no world and returns at once.
    host.Stop();
    return status;
}
