/*
 * Ties the economy into the game's start by handing its component classes to the engine's registry
 * and its test commands to a scenario runner. The two functions share no state and do not depend
 * on each other.
 */
#include "game/economy/EconomySetup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/economy/BoosterInventory.h"
#include "game/economy/BoosterSelection.h"
#include "game/economy/EconomyScenarioCommands.h"
#include "game/economy/loot/BoxTimer.h"
#include "game/economy/loot/LootEvents.h"
#include "game/economy/loot/LootScenarioCommands.h"
#include "game/economy/loot/TimerBox.h"
#include "game/economy/wheel/WheelButton.h"
#include "game/economy/wheel/WheelOfFortune.h"
#include "game/economy/wheel/WheelOfFortuneEntry.h"
#include "game/economy/wheel/WheelRewardEntry.h"
#include "game/economy/wheel/WheelScenarioCommands.h"
#include "game/economy/wheel/WheelTimer.h"
#include "game/inventory/Inventory.h"

namespace Economy {

void RegisterEconomyComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // The strings are the names content files use. A class can be renamed in code, but changing
    // its string here cuts off the content that still carries the old one.
    registry.Register<Inventory>("Inventory");
    registry.Register<BoosterSelection>("BoosterSelection");
    registry.Register<BoosterSelectionEntry>("BoosterSelectionEntry");
    registry.Register<BoosterInventory>("BoosterInventory");
    registry.Register<BoosterInventoryEntry>("BoosterInventoryEntry");
    registry.Register<WheelOfFortune>("WheelOfFortune");
    registry.Register<WheelOfFortuneEntry>("WheelOfFortuneEntry");
    registry.Register<WheelRewardEntry>("WheelRewardEntry");
    registry.Register<WheelTimer>("WheelTimer");
    registry.Register<WheelButton>("WheelButton");
    registry.Register<BoxTimer>("BoxTimer");
    registry.Register<TimerBox>("TimerBox");
    LootEvents::RegisterAll();
}

// Besides the booster commands, those of the wheel and the loot box are added to the same runner,
// so names must not clash across the three sets.
void RegisterEconomyScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    AddEconomyScenarioCommands(runner, host);
    AddWheelScenarioCommands(runner, host);
    AddLootScenarioCommands(runner, host);
}

} // namespace Economy
