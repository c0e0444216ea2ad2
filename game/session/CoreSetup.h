#pragma once
// Registration of the game core: the game-state component for content files and the scenario
// commands that look at the game state. Called once from game/GameSetup.cpp.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterCoreComponents();
void RegisterCoreScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
