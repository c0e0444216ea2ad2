#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"
#include "game/core/CoreSetup.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/obstacles/RidingSetup.h"

namespace game {

void RegisterComponents() {
    RegisterCoreComponents();
    RegisterHorseComponents();
    RegisterRidingComponents();
}

void InstallServices(engine::World&) {}

std::string FirstSceneName() {
    return "MainScene";
}

void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    RegisterCoreScenarioCommands(runner, host);
    RegisterRidingScenarioCommands(runner, host);
}

} // namespace game
