#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"
#include "game/core/CoreSetup.h"

namespace game {

void RegisterComponents() {
    RegisterCoreComponents();
}

void InstallServices(engine::World&) {}

std::string FirstSceneName() {
    return "MainScene";
}

void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    RegisterCoreScenarioCommands(runner, host);
}

} // namespace game
