// The start of the game and the loop player.
// - Launch to the start menu: from an empty world to the first frame that draws the start menu,
//   through the start scene (no permission to ask on a newer device), the load of the main
//   scene and the menu's fade beginning, drawn by the GL backend in an offscreen SDL window
//   (llvmpipe on machines without a GPU). Every iteration is a whole launch.
// - One frame of the loop player while two music loops cross-fade.
// - The scenes a headless ride loads, in one process: the main scene (the UI root and the stable
//   yard, from their templates) and then a location's scene, each parsed, built and brought
//   alive; nothing is drawn. This is most of a scripted ride's fixed cost.
//     scene:0  the main scene      scene:1  the main scene, then the meadow's
#include "bench/game/OffscreenGl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screen.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/OperatingSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UiSetup.h"
#include "game/GameSetup.h"
#include "game/audio/MusicPlayer.h"
#include "game/start/StartMenu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

void BM_LaunchToStartMenu(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    engine::Log::SetEchoLevel(engine::LogLevel::Warning, false);
    OffscreenGl gl = OpenOffscreenGl();
    if (!gl.backend) {
        state.SkipWithError("no GL window");
        return;
    }
    auto& backend = gl.backend;
    backend->SetShadows(false);
    engine::RegisterEngineComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    game::RegisterComponents();
    int frames = 0;
    for (auto _ : state) {
        auto kv = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::CreateInMemory());
        engine::World world;
        engine::InstallEngineStages(world);
        engine::RenderStage render(*backend);
        world.AddStage(render);
        world.services().Provide<engine::KeyValueStore>(kv);
        auto os = std::make_shared<engine::SimulatedOperatingSystem>(world);
        os->platformLevel = 34;
        world.services().Provide<engine::OperatingSystem>(os);
        engine::SceneManager scenes(world,
                                    [](std::string_view path) { return engine::Resources::LoadText(path); });
        game::InstallServices(world);
        if (!scenes.LoadSceneNow("StartScene")) {
            state.SkipWithError("no StartScene");
            return;
        }
        frames = 0;
        for (; frames < 600; ++frames) {
            world.RunFrame(0.02f, 0.02f);
            const StartMenu* menu = StartMenu::instance();
            if (menu && menu->uiShow) break;
        }
        backend->Finish();
        if (frames >= 600) {
            state.SkipWithError("the start menu never came");
            return;
        }
    }
    state.counters["frames"] = frames;
}

void BM_LoadRideScenes(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
    engine::Log::SetEchoLevel(engine::LogLevel::Warning, false);
    engine::RegisterEngineComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    game::RegisterComponents();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hoofline_load_scenes_" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        auto kv = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::CreateInMemory());
        engine::World world;
        engine::InstallEngineStages(world);
        world.services().Provide<engine::KeyValueStore>(kv);
        world.services().Provide<engine::PlayerFolder>(std::make_shared<engine::PlayerFolder>(folder));
        world.services().Provide<engine::OperatingSystem>(
            std::make_shared<engine::SimulatedOperatingSystem>(world));
        engine::SceneManager scenes(world,
                                    [](std::string_view path) { return engine::Resources::LoadText(path); });
        game::InstallServices(world);
        if (!scenes.LoadSceneNow("MainScene") ||
            (state.range(0) == 1 && !scenes.LoadSceneNow("Course_meadow"))) {
            state.SkipWithError("a scene did not load");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_MusicPlayerCrossFadeFrame(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning, false);
    engine::World world;
    engine::GameObject& go = world.CreateObject("MusicPlayer");
    go.SetActive(false);
    engine::GameObject& loopTemplate = world.CreateObject("LoopSource", &go.transform());
    loopTemplate.AddComponent<engine::AudioSource>().loop = true;
    auto& music = go.AddComponent<MusicPlayer>();
    music.sourceTemplate = &loopTemplate;
    music.sounds = {{"main", LoopSoundID::mainTheme, LoopSoundType::music, "sounds/music_mainTheme.wav"},
                    {"paris", LoopSoundID::parcourThemeParis, LoopSoundType::music,
                     "sounds/music_parcourThemeParis.wav"}};
    go.SetActive(true);
    world.RunFrame(0.02f, 0.02f);
    bool toParis = true;
    auto crossFade = [&] {
        MusicPlayer::Play(toParis ? LoopSoundID::parcourThemeParis : LoopSoundID::mainTheme, true);
        toParis = !toParis;
    };
    crossFade();
    crossFade();
    for (auto _ : state) {
        // A frame's fade step: 20 ms spread thin, so a cross-fade lasts many frames.
        music.Fade(0.00002f);
        if (music.fadingCount() < 2) {
            state.PauseTiming();
            crossFade();
            state.ResumeTiming();
        }
    }
    state.counters["fading"] = static_cast<double>(music.fadingCount());
}

} // namespace

BENCHMARK(BM_LaunchToStartMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LoadRideScenes)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MusicPlayerCrossFadeFrame)->Unit(benchmark::kNanosecond);
