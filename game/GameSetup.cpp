#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"
#include "game/core/CoreSetup.h"
#include "game/store/StoreScenarioCommands.h"
#include "game/store/StoreSetup.h"

namespace game {

void RegisterComponents() {
    RegisterCoreComponents();
    Store::RegisterStoreComponents();
}

void InstallServices(engine::World& world) {
    Store::InstallStoreServices(world);
}

std::string FirstSceneName() {
    return "MainScene";
}

void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    RegisterCoreScenarioCommands(runner, host);
    Store::RegisterStoreScenarioCommands(runner, host);
}

} // namespace game
