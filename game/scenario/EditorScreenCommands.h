#pragma once
// Scenario commands of the editor screen and its test ride: saving through the name popup, a test
// ride by the scripted rider that ends on the time-limit screen, typing the limit, and the three
// lights. They press the screen's own buttons, so they test what a child's taps do.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterEditorScreenCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
