#pragma once
// Scenario commands for the timer box in the stable: `box-tap` taps the box through the scene
// camera as a finger would, `expect-box ready|waiting` checks what it shows.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace Economy {

void AddLootScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace Economy
