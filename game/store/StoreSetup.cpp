/*
 * Registers the store's component names and gives the world a simulated purchase service, with its
 * files in the player's folder when there is one.
 */
#include "game/store/StoreSetup.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/simulator/StoreSimulator.h"
#include "engine/storage/PlayerFolder.h"
#include "game/store/IngameStore.h"
#include "game/store/StoreLink.h"

#include <memory>

namespace Store {

void RegisterStoreComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<IngameStore>("IngameStore");
    registry.Register<StoreLink>("StoreLink");
}

void InstallStoreServices(engine::World& world) {
    std::filesystem::path receipts;
    std::filesystem::path settingsFile;
    // Without a player folder both paths stay empty and are handed to the simulator that way.
    if (const auto* folder = world.services().Get<engine::PlayerFolder>()) {
        receipts = folder->PathOf(engine::StoreSimulator::kReceiptsFileName);
        settingsFile = folder->PathOf(engine::StoreSimulator::kSettingsFileName);
    } else {
        engine::Log::Warning("Store: no player folder, purchases are kept for this run only");
    }
    auto simulator = std::make_shared<engine::StoreSimulator>(
        world, receipts, engine::StoreSimulatorSettings::LoadOrDefault(settingsFile));
    // One shared object is provided under both types, so an answer set on the simulator by a
    // script applies to the service that the store buys through.
    world.services().Provide<engine::StoreSimulator>(simulator);
    world.services().Provide<engine::PurchaseService>(simulator);
}

} // namespace Store
