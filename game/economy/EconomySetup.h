#pragma once
// The economy's part of the game's start: its components' names for content files and its
// scenario commands. The inventory itself is authored in the main scene beside the game state;
// the booster screens are panels of the UI root. Called by GameSetup.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace Economy {

// Names the economy's components for content files (once per process).
void RegisterEconomyComponents();
// add-item, expect-item, boosters.
void RegisterEconomyScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace Economy
