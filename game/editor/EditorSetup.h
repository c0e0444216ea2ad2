#pragma once
// The course editor's registration with the game: its component types and scenario commands.
// Called once each from game/GameSetup.cpp.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterEditorComponents();
void RegisterEditorScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
