#include "game/economy/EconomySetup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/cameras/CamOptions.h"
#include "game/cameras/CameraAnimation.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/inventory/Inventory.h"
#include "game/core/scene/BasicSceneLogic.h"
#include "game/core/scene/CourseSelectionFlags.h"
#include "game/core/scene/SceneSpecificData.h"
#include "game/economy/BoosterInventory.h"
#include "game/economy/BoosterSelection.h"
#include "game/economy/EconomyScenarioCommands.h"

namespace Economy {

void RegisterEconomyComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Inventory>("Inventory");
    registry.Register<BoosterSelection>("BoosterSelection");
    registry.Register<BoosterSelectionEntry>("BoosterSelectionEntry");
    registry.Register<BoosterInventory>("BoosterInventory");
    registry.Register<BoosterInventoryEntry>("BoosterInventoryEntry");
    InstallBoosterSelectionHooks();
}

void InstallBoosterSelectionHooks() {
    BoosterSelection::Hooks& hooks = BoosterSelection::hooks();
    hooks.editorMode = [] { return CourseSelectionFlags::editorMode; };
    hooks.customMode = [] { return CourseSelectionFlags::customMode; };
    hooks.boostersAllowed = [](int32_t courseIndex) {
        return SceneSpecificData::CheckBoosterEnabled(courseIndex);
    };
    // The riding camera looks at the location's slowly turning pre-start view while the player
    // chooses; without a camera rig or a parcours scene nothing moves.
    hooks.showPreStartCamera = [] {
        PlayerCamera* camera = PlayerCamera::Instance;
        const BasicSceneLogic* scene = BasicSceneLogic::instance;
        engine::GameObject* anchor = scene ? scene->PreStartCameraAnimation() : nullptr;
        const CameraAnimation* animation = anchor ? anchor->GetComponent<CameraAnimation>() : nullptr;
        if (camera && animation && animation->cameraTarget)
            camera->SetControlOptions(animation->cameraTarget.get(), nullptr);
    };
}

void RegisterEconomyScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    AddEconomyScenarioCommands(runner, host);
}

} // namespace Economy
