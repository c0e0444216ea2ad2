#pragma once
// Registration of the stable scene's components: the scene camera, the tap targets, the
// facilities, the conditional objects, the paddock and its horses, and the care station.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterStableComponents();
void RegisterStableScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
