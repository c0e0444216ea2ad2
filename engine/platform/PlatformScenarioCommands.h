#pragma once
// Scenario commands for the desktop keys: `key NAME` (pressed on the next frame, released on
// the one after), `key-down NAME`, `key-up NAME` and `expect-key NAME held|up`. Names: space,
// up, down, left, right, a, d, enter, escape.
namespace engine {

class ScenarioHost;
class ScenarioRunner;

void RegisterPlatformScenarioCommands(ScenarioRunner& runner, ScenarioHost& host);

} // namespace engine
