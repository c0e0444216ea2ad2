#pragma once
// Scenario commands about the ridden horse as the player sees it. Registered once per scenario
// run; they read the live world of the host.
namespace engine {
class ScenarioRunner;
class ScenarioHost;
} // namespace engine

// expect-horse-on-screen PART X Y TOLERANCE: the named part of the ridden horse projects through
// the main camera within TOLERANCE pixels of X, Y (from the top-left, as in a screenshot).
void RegisterHorseScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
