#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"
#include "game/riding/horse/HorseSetup.h"

namespace game {

void RegisterComponents() {
    RegisterHorseComponents();
}

void InstallServices(engine::World&) {}

std::string FirstSceneName() { return "MainScene"; }

void RegisterScenarioCommands(engine::ScenarioRunner&, engine::ScenarioHost&) {}

} // namespace game
