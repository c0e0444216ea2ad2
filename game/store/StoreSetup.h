#pragma once
// The store's part of the game's start: the purchase service every run talks to (the desktop
// store simulator, its receipts and settings in the player's folder) and a store object for runs
// whose scenes bring none. Called by GameSetup on every start of the world.
namespace engine {
class GameObject;
class World;
} // namespace engine

namespace Store {

// Resource path of the shipped catalogue.
inline constexpr const char* kStoreCatalogue = "data/store";
// Frame on which the stand-in store is activated: after the first frame's start hooks, so the
// game state has installed its callbacks and listeners by then.
inline constexpr int kStandInActivationFrame = 2;

// Names the store's components for content files (once per process).
void RegisterStoreComponents();
// Provides the purchase service and a stand-in store (see below).
void InstallStoreServices(engine::World& world);
// A persistent, inactive store object reading the shipped catalogue. It becomes active on frame
// kStandInActivationFrame unless a scene brought its own store by then, in which case it goes.
engine::GameObject& CreateStandInStore(engine::World& world);

} // namespace Store
