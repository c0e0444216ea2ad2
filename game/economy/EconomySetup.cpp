#include "game/economy/EconomySetup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/inventory/Inventory.h"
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
}

void RegisterEconomyScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    AddEconomyScenarioCommands(runner, host);
}

} // namespace Economy
