#pragma once
// The game's entry points for the app: which components exist, which scene comes first, and the
// scenario commands the game adds to the engine's own.
#include <string>

namespace engine {
class ScenarioHost;
class ScenarioRunner;
class World;
} // namespace engine

namespace game {

// Names every game component type for content files and template copies (once per process).
void RegisterComponents();
// Services the game needs before its first scene (called on every start, after the engine's).
void InstallServices(engine::World& world);
// Scripts begin in the main scene, until a script asks for a player's start ("launch").
void BeginScriptedRun();
// The scene a fresh start opens.
std::string FirstSceneName();
void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace game
