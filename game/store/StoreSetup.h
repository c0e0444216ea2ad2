#pragma once
// The store's part of the game's start: the purchase service every run talks to (the desktop
// store simulator, its receipts and settings in the player's folder) and the store object.
// Called by GameSetup on every start of the world.
namespace engine {
class World;
}

namespace Store {

class IngameStore;

// Resource path of the shipped catalogue.
inline constexpr const char* kStoreCatalogue = "data/store";

// Names the store's components for content files (once per process).
void RegisterStoreComponents();
// Provides the purchase service and makes sure a store exists once the first scene runs.
void InstallStoreServices(engine::World& world);
// The live store, or, when no scene brought one (active or waiting to be activated), a new
// persistent one reading the shipped catalogue.
IngameStore& EnsureStore(engine::World& world);

} // namespace Store
