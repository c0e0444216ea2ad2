#include "app/AppHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/storage/Resources.h"
#include "game/GameSetup.h"

using namespace engine;

namespace {
constexpr const char* kStoreFile = "keyvalues.db";

// Headless runs start at a fixed date so the same script gives the same game.
DateTime HeadlessStartDate() { return *DateTime::FromParts(2026, 6, 1, 9, 0, 0); }
} // namespace

AppHost::AppHost(AppOptions options) : m_options(std::move(options)) {}

AppHost::~AppHost() { Stop(); }

bool AppHost::Start() {
    static const bool registered = [] {
        game::RegisterComponents();
        return true;
    }();
    (void)registered;

    if (!m_options.assets.empty()) Resources::SetRoot(m_options.assets);
    std::optional<PlayerFolder> folder = PlayerFolder::Open(m_options.dataDir);
    if (!folder) {
        Log::Error("App: no player folder; the game cannot keep progress");
        return false;
    }
    m_folder = folder->root();
    m_store = std::shared_ptr<KeyValueStore>(KeyValueStore::OpenSqlite(folder->PathOf(kStoreFile)));

    m_world = std::make_unique<World>();
    if (m_options.headless) m_world->wallClock().SetVirtual(HeadlessStartDate());
    m_world->services().Provide<KeyValueStore>(m_store);
    m_world->services().Provide<PlayerFolder>(std::make_shared<PlayerFolder>(*folder));
    m_scenes = std::make_unique<SceneManager>(*m_world, [](std::string_view path) { return Resources::LoadText(path); });
    game::InstallServices(*m_world);

    const std::string first = m_options.firstScene.empty() ? game::FirstSceneName() : m_options.firstScene;
    if (m_scenes->Exists(first)) m_scenes->LoadSceneNow(first);
    else Log::Warning("App: first scene '" + first + "' is not packaged; starting empty");
    return true;
}

void AppHost::Stop() {
    if (!m_world) return;
    // The platform's way out: pause, quit, then its own flush.
    m_world->SetPaused(true);
    m_world->Quit();
    if (m_store) m_store->Flush();
    m_scenes.reset();
    m_world.reset();
    m_store.reset();
}

bool AppHost::Restart() {
    Stop();
    return Start();
}

void AppHost::RunFrame(float gameDelta, float realDelta) {
    if (!m_world) return;
    if (m_world->wallClock().IsVirtual()) m_world->wallClock().AdvanceSeconds(realDelta);
    m_world->RunFrame(gameDelta, realDelta);
}
