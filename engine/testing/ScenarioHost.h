#pragma once
// What scenario commands may ask of the program that hosts a run: the running world and the
// facilities around it. The app implements it; restart tears the world down the way the platform
// quits and builds a new one over the same player folder.
#include <filesystem>

namespace engine {

class KeyValueStore;
class SceneManager;
class ScenarioRunner;
class World;

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual World& world() = 0;
    virtual KeyValueStore& store() = 0;
    virtual SceneManager& scenes() = 0;
    virtual const std::filesystem::path& playerFolder() const = 0;
    virtual bool Restart() = 0;
    // Length of one frame for `frames` (default: one physics step).
    virtual float frameTime() const = 0;
    virtual void SetFrameTime(float seconds) = 0;
    // Runs one frame of the whole program (world plus whatever the host draws).
    virtual void RunFrame(float gameDelta, float realDelta) = 0;
};

// The commands every run has: time, key-value store, log, scenes, objects, wall clock.
void RegisterEngineScenarioCommands(ScenarioRunner& runner, ScenarioHost& host);

} // namespace engine
