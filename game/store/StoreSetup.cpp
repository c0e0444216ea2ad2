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

IngameStore* FindStore(engine::World& world) {
    for (engine::GameObject* root : world.LiveRoots())
        if (auto* store = root->GetComponentInChildren<IngameStore>(true)) return store;
    return nullptr;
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
    // Purchases may arrive at any moment, so a store must exist even when the first scene has
    // none. The first scene is loaded by then and its store, if any, is found (also while it
    // waits inactive for the game to wire it).
    world.Post([&world] { EnsureStore(world); });
}

IngameStore& EnsureStore(engine::World& world) {
    if (IngameStore* live = IngameStore::instance()) return *live;
    if (IngameStore* waiting = FindStore(world)) return *waiting;
    engine::GameObject& object = world.CreateObjectIn(world.persistentScene(), "IngameStore");
    object.SetActive(false);
    auto& store = object.AddComponent<IngameStore>();
    store.catalogue = kStoreCatalogue;
    object.SetActive(true);
    return store;
}

} // namespace Store
