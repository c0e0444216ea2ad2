#include "app/AppHost.h"

#include "app/FrameStats.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/OperatingSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/storage/Resources.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiSetup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"

#include <chrono>
#include <thread>

using namespace engine;

namespace {
constexpr const char* kStoreFile = "keyvalues.db";
// Shown in a window when the game's own first scene is not packaged yet.
constexpr const char* kPlaceholderScene = "Showroom";
// A frame longer than this (a debugger stop, a dragged window) is taken as this long, so the
// game does not jump ahead by seconds.
constexpr double kMaxWindowFrame = 0.25;
constexpr int kMaxFrameRate = 120;

// Once per process, on whichever thread makes the first world.
void RegisterAllComponents() {
    static const bool registered = [] {
        RegisterEngineComponents();
        RegisterRenderComponents();
        RegisterAudioComponents();
        RegisterUiComponents();
        game::RegisterComponents();
        return true;
    }();
    (void)registered;
}

// Headless runs start at a fixed date so the same script gives the same game.
DateTime HeadlessStartDate() {
    return *DateTime::FromParts(2026, 6, 1, 9, 0, 0);
}
} // namespace

// Window events become the game's input; quitting is the app's own business.
class AppHost::WindowEvents : public DesktopInput {
public:
    explicit WindowEvents(AppHost& host) : m_host(host) {}
    void OnQuitRequested() override { m_host.m_quitRequested = true; }

private:
    AppHost& m_host;
};

AppHost::AppHost(AppOptions options) : m_options(std::move(options)) {}

AppHost::~AppHost() {
    Stop();
    // GL objects go before the context that holds them.
    m_render.reset();
    m_gl.reset();
    m_window.reset();
}

bool AppHost::OpenWindow(bool sizeTheScreen) {
    sdl::WindowOptions wo;
    wo.width = m_options.width;
    wo.height = m_options.height;
    m_window = sdl::SdlWindow::Open(wo);
    if (!m_window) return false;
    m_gl = gl::GlRenderBackend::Create();
    if (!m_gl) {
        m_window.reset();
        return false;
    }
    const bool shadows = m_options.shadows.value_or(!m_gl->softwareRenderer());
    m_gl->SetShadows(shadows);
    if (!m_options.shadows && !shadows)
        Log::Info("Render: software GL, shadows off (--shadows turns them on)");
    const int samples = m_options.multisample.value_or(m_gl->softwareRenderer() ? 0 : 4);
    m_gl->SetMultisample(samples);
    const bool edgeFilter = m_options.edgeFilter.value_or(m_gl->softwareRenderer() && samples <= 1);
    m_gl->SetEdgeFilter(edgeFilter);
    if (!m_options.multisample && samples == 0)
        Log::Info(edgeFilter
                      ? "Render: software GL, edges smoothed by the edge filter instead of multisampling "
                        "(--msaa 4 multisamples)"
                      : "Render: software GL, no multisampling (--msaa 4 turns it on)");
    // A start that makes the game beside the window sizes the screen once the game is made.
    if (sizeTheScreen) Screen::SetSize(m_window->width(), m_window->height());
    m_events = std::make_unique<WindowEvents>(*this);
    m_render = std::make_unique<RenderStage>(*m_gl);
    m_render->SetPresenter([this] { m_window->Present(); });
    return true;
}

RenderBackend& AppHost::renderBackend() {
    if (m_gl) return *m_gl;
    return *m_nullRender;
}

bool AppHost::SaveScreenshot(const std::string& path) {
    if (!m_world || !m_render) return false;
    if (!m_gl) {
        Log::Warning("Screenshot '" + path +
                     "' not written: headless runs draw nothing; run without --headless "
                     "(SDL_VIDEODRIVER=offscreen works without a display)");
        return false;
    }
    return m_render->SaveScreenshot(*m_world, path);
}

void AppHost::PumpWindow() {
    if (!m_window || !m_events) return;
    m_window->PumpEvents(*m_events);
    m_events->BeginFrame();
}

void AppHost::RunWindowLoop() {
    double last = sdl::SdlWindow::Seconds();
    for (int frame = 0; !m_quitRequested && (m_options.frames < 0 || frame < m_options.frames); ++frame) {
        const double now = sdl::SdlWindow::Seconds();
        double dt = now - last;
        last = now;
        if (dt > kMaxWindowFrame) dt = kMaxWindowFrame;
        // The first frame has no real delta yet; give it one ordinary frame.
        if (frame == 0) dt = m_frameTime;
        RunFrame(static_cast<float>(dt) * m_world->time().timeScale(), static_cast<float>(dt));
        // Without vertical sync, keep to the game's target rate (or kMaxFrameRate) instead of
        // spinning a core. Offscreen runs (tests, screenshots) go as fast as they draw.
        if (!m_window->vsync() && m_window->driver() != "offscreen") {
            const int target = m_world->time().targetFrameRate();
            const double minFrame = 1.0 / (target > 0 ? target : kMaxFrameRate);
            const double spent = sdl::SdlWindow::Seconds() - now;
            if (spent < minFrame)
                std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - spent));
        }
    }
}

bool AppHost::Start() {
    if (!m_options.assets.empty()) Resources::SetRoot(m_options.assets);
    // Most of a window start before the first frame is the GL driver's loading, which needs
    // nothing of the game: the fonts the first frame measures and draws are read, and the player's
    // folder, its store and the world with its first scene are made, beside it. Scripted runs keep
    // to one thread in the order they always had (their log is read line by line while they start).
    const bool beside = !m_options.headless && !m_window && m_options.scenario.empty();
    std::optional<PlayerFolder> folder;
    bool gameReady = false;
    {
        std::jthread fonts, game;
        if (beside) {
            // Resolved here: the other threads only read them.
            Resources::Root();
            Resources::ExtraRoots();
            // The first scene is laid out for the size asked for; the window's own comes in after
            // it opened (the same size unless the desktop says otherwise, as on any resize).
            Screen::SetSize(m_options.width, m_options.height);
            fonts =
                std::jthread([] { FontLibrary::Instance().PrepareGlyphs(FontLibrary::kDefaultFont, {}); });
            game = std::jthread([&] {
                gameReady = OpenPlayerFolder(folder);
                if (!gameReady) return;
                MakeWorld(*folder, false);
                // The first frame's text laid out once here as well: opening the fonts at the
                // sizes it shows and measuring its words need not wait for the window.
                if (const UiSystem* ui = m_world->services().Get<UiSystem>()) (void)ui->BuildDrawList();
            });
        } else if (!OpenPlayerFolder(folder)) {
            return false;
        }
        if (!m_options.headless && !m_window && !OpenWindow(!beside)) return false;
        if (!beside) {
            if (m_options.headless && !m_render) {
                m_nullRender = std::make_unique<NullRenderBackend>();
                m_nullRender->SetKeepFrames(false); // no script reads the picture of a headless run
                m_render = std::make_unique<RenderStage>(*m_nullRender);
            }
            MakeWorld(*folder, true);
            return true;
        }
    }
    if (!gameReady) return false;
    Screen::SetSize(m_window->width(), m_window->height());
    AttachPlatform();
    return true;
}

void AppHost::AttachPlatform() {
    m_world->AddStage(*m_render);
    if (m_options.stats) {
        if (!m_stats) m_stats = std::make_unique<FrameStats>(m_gl.get());
        m_world->SetStepTiming(true);
    }
    if (m_events) m_events->SetWorld(m_world.get());
}

void AppHost::MakeWorld(const PlayerFolder& folder, bool attachPlatform) {
    RegisterAllComponents();
    m_world = std::make_unique<World>();
    if (m_options.headless) m_world->wallClock().SetVirtual(HeadlessStartDate());
    InstallEngineStages(*m_world);
    if (attachPlatform) {
        AttachPlatform();
    } else {
        // The first scene is laid out for the screen the window's input reports once attached.
        Input::Of(*m_world).SetScreenSize(Screen::width(), Screen::height());
    }
    if (!m_options.launchUrl.empty()) Input::Of(*m_world).SetLaunchUrl(m_options.launchUrl);
    // A player's start opens the sound device beside the frames after the first: a sound server
    // can take longer to answer than the whole start, and nothing the player sees waits for it.
    // A script in a window opens it here, as before: its device's notes come before the script
    // (which may expect no warnings) and every sound it asks for is heard from its first frame.
    std::unique_ptr<AudioBackend> audio;
    if (!m_options.headless)
        audio = m_options.scenario.empty() ? sdl::SdlAudioBackend::CreateInBackground()
                                           : sdl::SdlAudioBackend::Create();
    AudioSystem::Of(*m_world).SetBackend(std::move(audio));
    m_world->services().Provide<KeyValueStore>(m_store);
    m_world->services().Provide<PlayerFolder>(std::make_shared<PlayerFolder>(folder));
    if (!m_os) {
        if (m_options.headless)
            m_os = std::make_shared<SimulatedOperatingSystem>(*m_world);
        else
            m_os = std::make_shared<DesktopOperatingSystem>(*m_world);
    } else if (auto* sim = dynamic_cast<SimulatedOperatingSystem*>(m_os.get())) {
        sim->SetWorld(*m_world);
    } else if (auto* desktop = dynamic_cast<DesktopOperatingSystem*>(m_os.get())) {
        desktop->SetWorld(*m_world);
    }
    m_world->services().Provide<OperatingSystem>(m_os);
    m_notices = std::make_shared<PlayerNotices>();
    m_world->services().Provide<PlayerNotices>(m_notices);
    TellWhenProgressCannotBeSaved();
    m_scenes = std::make_unique<SceneManager>(
        *m_world, [](std::string_view path) { return Resources::LoadText(path); });
    game::InstallServices(*m_world);

    const std::string first = m_options.firstScene.empty() ? game::FirstSceneName() : m_options.firstScene;
    if (m_scenes->Exists(first)) {
        m_scenes->LoadSceneNow(first);
    } else if (!m_options.headless && m_scenes->Exists(kPlaceholderScene)) {
        Log::Warning("App: first scene '" + first + "' is not packaged; showing " + kPlaceholderScene);
        m_scenes->LoadSceneNow(kPlaceholderScene);
    } else {
        Log::Warning("App: first scene '" + first + "' is not packaged; starting empty");
    }
}

bool AppHost::OpenPlayerFolder(std::optional<PlayerFolder>& folder) {
    folder = PlayerFolder::Open(m_options.dataDir);
    if (!folder) {
        // A folder that cannot be made (no permission, a full disk) is no reason not to play:
        // the store then runs in memory, and the player is told that progress is not saved.
        const auto root = PlayerFolder::ResolveRoot(m_options.dataDir);
        if (!root) {
            Log::Error("App: no player folder; the game cannot keep progress");
            return false;
        }
        Log::Error("App: player folder " + root->string() + " cannot be used; progress will not be saved");
        folder.emplace(*root);
    }
    m_folder = folder->root();
    if (const int stale = PlayerFolder::RemoveStaleTemporaries(m_folder); stale > 0)
        Log::Info("Player folder: removed " + std::to_string(stale) +
                  " temporary file(s) of interrupted saves");
    m_store = std::shared_ptr<KeyValueStore>(KeyValueStore::OpenSqlite(folder->PathOf(kStoreFile)));
    return true;
}

void AppHost::Stop() {
    if (!m_world) return;
    if (m_stats) m_stats->Report();
    if (m_events) m_events->SetWorld(nullptr);
    // The platform's way out: pause, quit, then its own flush.
    m_world->SetPaused(true);
    m_world->Quit();
    if (m_store) m_store->Flush();
    m_scenes.reset();
    m_world.reset();
    m_notices.reset();
    // Components still write while they are destroyed (a result screen pays the coins it was
    // showing); that must reach the disk too.
    if (m_store) m_store->Flush();
    m_store.reset();
}

bool AppHost::Restart() {
    Stop();
    return Start();
}

void AppHost::RunFrame(float gameDelta, float realDelta) {
    if (!m_world) return;
    if (m_window) {
        PumpWindow();
        // Scripted runs in a window keep to real time so they can be watched.
        if (!m_options.scenario.empty() && !m_options.fast) {
            const double wait = m_lastPacedFrame + realDelta - sdl::SdlWindow::Seconds();
            if (wait > 0.0 && wait < 1.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            m_lastPacedFrame = sdl::SdlWindow::Seconds();
        }
    }
    if (m_world->wallClock().IsVirtual()) m_world->wallClock().AdvanceSeconds(realDelta);
    const auto start = m_stats ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    m_world->RunFrame(gameDelta, realDelta);
    if (m_stats)
        m_stats->Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                     m_world->lastStepTimes());
    TellWhenProgressCannotBeSaved();
}

void AppHost::TellWhenProgressCannotBeSaved() {
    if (m_store && m_notices && !m_store->canSave()) m_notices->Post(kProgressNotSavedText);
}
