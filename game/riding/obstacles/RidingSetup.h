#pragma once
// Registration of the parcours scene's components (scene flow, obstacles, course run) and of the
// scenario commands that ride a course. Called once from the game's setup.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterRidingComponents();
void RegisterRidingScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
