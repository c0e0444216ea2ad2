#pragma once
// Scenario commands for the boosters: stock given (`add-item NAME N`), stock checked
// (`expect-item NAME N`) and boosters chosen on the booster selection screen by tapping their
// entries as a player would (`boosters NAME...`). NAME is an item id or a kind name.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace Economy {

void AddEconomyScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace Economy
