#pragma once
// Builds the running game: the player's folder and key-value store, the world with its services
// and facilities, the game's components and the first scene. Restart tears the world down the way
// the platform quits (pause and quit hooks, then a flush) and builds it again on the same folder.
#include "engine/testing/ScenarioHost.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class KeyValueStore;
class SceneManager;
class World;
} // namespace engine

struct AppOptions {
    bool headless = false;
    std::string scenario;
    std::string screenshot;
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    bool fresh = false;
    std::string firstScene;
    std::string launchUrl;
};

class AppHost : public engine::ScenarioHost {
public:
    explicit AppHost(AppOptions options);
    ~AppHost() override;

    bool Start();
    void Stop();

    engine::World& world() override { return *m_world; }
    engine::KeyValueStore& store() override { return *m_store; }
    engine::SceneManager& scenes() override { return *m_scenes; }
    const std::filesystem::path& playerFolder() const override { return m_folder; }
    bool Restart() override;
    float frameTime() const override { return m_frameTime; }
    void SetFrameTime(float seconds) override { m_frameTime = seconds; }
    void RunFrame(float gameDelta, float realDelta) override;

    bool running() const { return m_world != nullptr; }
    const AppOptions& options() const { return m_options; }

private:
    AppOptions m_options;
    std::filesystem::path m_folder;
    std::shared_ptr<engine::KeyValueStore> m_store;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::SceneManager> m_scenes;
    float m_frameTime = 0.02f;
};
