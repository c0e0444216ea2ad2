#include "game/GameSetup.h"

#include "engine/testing/ScenarioHost.h"
#include "game/core/CoreSetup.h"
#include "game/courses/CourseListSetup.h"
#include "game/courses/editor/EditorSetup.h"
#include "game/economy/EconomySetup.h"
#include "game/riding/horse/HorseScenarioCommands.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/obstacles/RidingSetup.h"
#include "game/riding/run/RunSetup.h"
#include "game/store/StoreScenarioCommands.h"
#include "game/store/StoreSetup.h"
#include "game/ui/UiSetup.h"

namespace game {

void RegisterComponents() {
    RegisterCoreComponents();
    RegisterHorseComponents();
    RegisterRidingComponents();
    Store::RegisterStoreComponents();
    UISystem::RegisterUiComponents();
    Economy::RegisterEconomyComponents();
    RegisterCourseListComponents();
    RegisterRunComponents();
    RegisterEditorComponents();
}

void InstallServices(engine::World& world) {
    // The text service first: the game state reads display names when it is created.
    UISystem::InstallUiServices(world);
    Store::InstallStoreServices(world);
}

std::string FirstSceneName() {
    return "MainScene";
}

void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    RegisterCoreScenarioCommands(runner, host);
    RegisterRidingScenarioCommands(runner, host);
    RegisterHorseScenarioCommands(runner, host);
    Store::RegisterStoreScenarioCommands(runner, host);
    UISystem::RegisterUiScenarioCommands(runner, host);
    Economy::RegisterEconomyScenarioCommands(runner, host);
    RegisterCourseListScenarioCommands(runner, host);
    RegisterRunScenarioCommands(runner, host);
    RegisterEditorScenarioCommands(runner, host);
}

} // namespace game
