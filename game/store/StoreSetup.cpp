#include "game/store/StoreSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/simulator/StoreSimulator.h"
#include "engine/storage/PlayerFolder.h"
#include "game/store/IngameStore.h"

#include <memory>

namespace Store {

namespace {

// A store other than `except` in any live scene, active or waiting to be activated.
bool OtherStoreExists(engine::World& world, const engine::GameObject& except) {
    for (engine::GameObject* root : world.LiveRoots()) {
        if (root == &except) continue;
        if (root->GetComponentInChildren<IngameStore>(true)) return true;
    }
    return false;
}

} // namespace

void RegisterStoreComponents() {
    engine::ComponentRegistry::Instance().Register<IngameStore>("IngameStore");
}

void InstallStoreServices(engine::World& world) {
    std::filesystem::path receipts;
    std::filesystem::path settingsFile;
    if (const auto* folder = world.services().Get<engine::PlayerFolder>()) {
        receipts = folder->PathOf(engine::StoreSimulator::kReceiptsFileName);
        settingsFile = folder->PathOf(engine::StoreSimulator::kSettingsFileName);
    } else {
        engine::Log::Warning("Store: no player folder, purchases are kept for this run only");
    }
    auto simulator = std::make_shared<engine::StoreSimulator>(
        world, receipts, engine::StoreSimulatorSettings::LoadOrDefault(settingsFile));
    world.services().Provide<engine::StoreSimulator>(simulator);
    world.services().Provide<engine::PurchaseService>(simulator);
    CreateStandInStore(world);
}

engine::GameObject& CreateStandInStore(engine::World& world) {
    engine::GameObject& object = world.CreateObjectIn(world.persistentScene(), "IngameStore");
    object.SetActive(false);
    object.AddComponent<IngameStore>().catalogue = kStoreCatalogue;
    // Purchases may arrive at any moment, so every run needs a store; a scene's own store (the
    // one the game state wires) takes precedence.
    engine::Ref<engine::GameObject> handle(&object);
    world.Post(
        [&world, handle] {
            engine::GameObject* standIn = handle.get();
            if (!standIn) return;
            if (IngameStore::instance() || OtherStoreExists(world, *standIn))
                world.Destroy(*standIn);
            else
                standIn->SetActive(true);
        },
        kStandInActivationFrame);
    return object;
}

} // namespace Store
