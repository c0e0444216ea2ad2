#pragma once
// Scenario commands of the store: answer the next purchase the way the app store would, buy,
// and check or change the player's coins and diamonds.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace Store {

void RegisterStoreScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace Store
