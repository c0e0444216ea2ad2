#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"

namespace game {

void RegisterComponents() {}

void InstallServices(engine::World&) {}

std::string FirstSceneName() { return "MainScene"; }

void RegisterScenarioCommands(engine::ScenarioRunner&, engine::ScenarioHost&) {}

} // namespace game
