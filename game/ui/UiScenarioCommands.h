#pragma once
// Scenario commands that drive the UI the way a player and the platform would: taps on widgets
// (by scene path or by shown text id), raw touches and drags, typing, the back button, deep
// links, the language, and checks of the UI state, widget texts and popups.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace UISystem {

void AddUiScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

} // namespace UISystem
