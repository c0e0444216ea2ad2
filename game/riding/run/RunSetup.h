#pragma once
// Registration of the run's screens (riding screen, result screen, in-game bar) and their
// scenario commands.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterRunComponents();
void RegisterRunScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
