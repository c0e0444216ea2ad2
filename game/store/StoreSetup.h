#pragma once
// The store's part of the game's start: its components' names and the purchase service every
// run talks to (the desktop store simulator, its receipts and settings in the player's folder).
// The store object itself is authored in the main scene, inactive, below the game state, which
// activates it once it has installed its callbacks. Called by GameSetup on every start.
namespace engine {
class World;
} // namespace engine

namespace Store {

// Names the store's components for content files (once per process).
void RegisterStoreComponents();
// Provides the purchase service (as engine::PurchaseService and as engine::StoreSimulator).
void InstallStoreServices(engine::World& world);

} // namespace Store
