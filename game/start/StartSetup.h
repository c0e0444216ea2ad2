#pragma once
// The start of the game: the start scene, the start menu, the settings popup and the parental
// gate, the test groups, the known-item list, the sound players and the small scene helpers;
// their component names and the scenario commands that drive them.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
class World;
} // namespace engine

void RegisterStartComponents();
void InstallStartServices(engine::World& world);
void RegisterStartScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
