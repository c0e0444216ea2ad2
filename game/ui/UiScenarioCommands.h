#pragma once
// Scenario commands that drive the UI the way a player and the platform would: taps on widgets
// (by scene path or by shown text id), raw touches and drags, typing, the back button, deep
// links, the language, and checks of the UI state, widget texts and popups.
namespace engine {
class Button;
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

namespace UISystem {

void AddUiScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);

// A real tap (finger 0 down, then up) at the button's centre, through the event system like a
// player's; runs up to three frames and answers whether the button's click came. Other
// subsystems' scenario commands use it so every scripted tap is the same tap.
bool TapAtCentre(engine::ScenarioHost& host, engine::Button& button);

} // namespace UISystem
