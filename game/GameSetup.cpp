#include "game/GameSetup.h"

#include "engine/core/World.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/testing/ScenarioHost.h"
#include "game/ads/AdsSetup.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/PlayerStorage.h"
#include "game/courselist/CourseListSetup.h"
#include "game/economy/EconomySetup.h"
#include "game/editor/EditorSetup.h"
#include "game/horses/HorsesSetup.h"
#include "game/riding/horse/HorseScenarioCommands.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/obstacles/RidingSetup.h"
#include "game/riding/run/RunSetup.h"
#include "game/scenario/EditorScreenCommands.h"
#include "game/scenario/ScriptedRider.h"
#include "game/session/CoreSetup.h"
#include "game/session/scene/StartLocation.h"
#include "game/start/StartSetup.h"
#include "game/store/StoreScenarioCommands.h"
#include "game/store/StoreSetup.h"
#include "game/ui/UiSetup.h"

namespace game {

void RegisterComponents() {
    RegisterCoreComponents();
    RegisterHorseComponents();
    RegisterRidingComponents();
    Store::RegisterStoreComponents();
    RegisterAdsComponents();
    UISystem::RegisterUiComponents();
    Economy::RegisterEconomyComponents();
    RegisterCourseListComponents();
    RegisterRunComponents();
    RegisterStartComponents();
    RegisterStableComponents();
    RegisterEditorComponents();
}

void InstallServices(engine::World& world) {
    // The text service first: the game state reads display names when it is created.
    UISystem::InstallUiServices(world);
    Store::InstallStoreServices(world);
    InstallAdsServices(world);
    InstallStartServices(world);
    // The providers built so far; a Part that provides a service later installs it here (or, for
    // a component, offers itself with ProvideLink while it lives).
    if (const auto* folder = world.services().Get<engine::PlayerFolder>())
        world.services().Provide<IPlayerStorage>(std::make_shared<PlayerStorage>(folder->root()));
    // Everything else answers with its do-nothing default until its Part is built.
    GameServices::InstallDefaults(world);
}

void BeginScriptedRun() {
    StartLocation::enabled = false;
}

std::string FirstSceneName() {
    // A player's start goes through the start scene; scripts begin in the main scene until
    // they ask for a player's start.
    return StartLocation::enabled ? "StartScene" : "MainScene";
}

void RegisterScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    RegisterCoreScenarioCommands(runner, host);
    RegisterRideCommands(runner, host);
    RegisterHorseScenarioCommands(runner, host);
    Store::RegisterStoreScenarioCommands(runner, host);
    RegisterAdsScenarioCommands(runner, host);
    UISystem::RegisterUiScenarioCommands(runner, host);
    Economy::RegisterEconomyScenarioCommands(runner, host);
    RegisterCourseListScenarioCommands(runner, host);
    RegisterRunScenarioCommands(runner, host);
    RegisterStartScenarioCommands(runner, host);
    RegisterStableScenarioCommands(runner, host);
    RegisterEditorScenarioCommands(runner, host);
    RegisterEditorScreenCommands(runner, host);
}

} // namespace game
