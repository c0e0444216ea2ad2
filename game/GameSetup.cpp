#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"
#include "game/ui/UiSetup.h"

namespace game {

void RegisterComponents() {
    UISystem::RegisterUiComponents();
}

void InstallServices(engine::World& world) {
    UISystem::InstallUiServices(world);
}

std::string FirstSceneName() {
    return "MainScene";
}

void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    UISystem::RegisterUiScenarioCommands(runner, host);
}

} // namespace game
