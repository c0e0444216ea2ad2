#pragma once
// The UI framework's registration with the game: its component types, the text service it
// needs, and its scenario commands. Called once each from game/GameSetup.cpp.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
class World;
} // namespace engine

namespace UISystem {

void RegisterUiComponents();
// Creates the text service for the world when nothing else has (the start scene's work once
// it exists): the device locale from the environment, tables from the packaged resources.
void InstallUiServices(engine::World& world);
void RegisterUiScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace UISystem
