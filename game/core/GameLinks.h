#pragma once
// What the game state asks of the parts that are built around it: the store, the wheel of
// fortune, the flying-reward display, the settings, the sound player, the UI manager, the scene
// camera, the inventory and the operating system. Each part implements its interface; Game
// finds the store below its `ingameStoreObject` (inactive objects included) or in the world's
// services, the wheel on `wheelOfFortune`, and the others in the world's services (a component
// provides itself with ProvideLink and withdraws with WithdrawLink). Anything absent is skipped,
// so the game state runs on its own. Texts come from LocaManager directly.
// Lifetime: the implementers own themselves; Game only holds subscriptions to their events.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/core/Availability.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IGlobal;

// A purchase as the store announces it (bought now or replayed at start).
struct StorePurchase {
    std::string id;
    // Coins the purchase contained; -1 for replays, which therefore play no sound.
    int32_t containedCoins = -1;
};

// The store's answers about one of its items.
struct StoreItemFacts {
    bool consumable = false;
    // The store's own save lists it as bought.
    bool purchased = false;
};

// The three questions the store asks the game.
struct GameStoreCallbacks {
    std::function<Availability(const std::string& id)> checkAvailability;
    std::function<bool(const std::string& id, int32_t& current, int32_t& max, engine::TimeSpan& timeLeft)>
        getItemData;
    std::function<std::string(std::string_view textId)> getText;
};

// The in-game store as the game state sees it. Implemented by the store's own component (or an
// adapter beside it) on `Game::ingameStoreObject`, or offered in the world's services with
// ProvideLink when the store lives elsewhere.
//
// Start-up order, which the store relies on: the store object is authored INACTIVE. When the
// scene starts, Game first calls SetGameCallbacks and subscribes PurchaseEvent and
// StoreSoundEvent, and only then activates `ingameStoreObject`. The store therefore must not
// load its save or announce purchases before its object becomes active (its creation hook), and
// its events must be reachable while it is still inactive (class-wide events, or members of a
// component that exists but has not been created yet), so that the purchases it announces while
// loading its save reach Game.
class IStoreLink {
public:
    virtual ~IStoreLink() = default;
    // Installed once, before the store object is activated; the functions stay valid while
    // Game lives (Game clears them with ClearGameCallbacks when it goes).
    virtual void SetGameCallbacks(GameStoreCallbacks callbacks) = 0;
    virtual void ClearGameCallbacks() = 0;
    // Every purchase: bought now (containedCoins >= 0) or announced again (-1).
    virtual engine::Event<const StorePurchase&>& PurchaseEvent() = 0;
    // The store screen's sound requests, by the store's sound id.
    virtual engine::Event<int32_t>& StoreSoundEvent() = 0;
    // Announces every purchase the store knows again through PurchaseEvent.
    virtual void RepurchaseAll() = 0;
    // None when the store sells no item of that id.
    virtual std::optional<StoreItemFacts> FindItem(std::string_view id) const = 0;
    virtual void AddCoins(int32_t amount, bool save) = 0;
    virtual void ShowItem(const std::string& item, bool small) = 0;
    virtual void ShowOverview() = 0;
    virtual void ShowCategory(const std::string& category, int32_t subCategory, int32_t page,
                              const std::string& item, bool showOverviewButton) = 0;
};

// The wheel's sound requests (same names and numbers as the wheel's).
enum class WheelOfFortuneSoundID : int32_t {
    undef = 0,
    button = 1,
    start = 2,
    stop = 3,
    stopJackpot = 4,
    collect = 5,
    notPossible = 6
};

class IWheelOfFortune {
public:
    virtual ~IWheelOfFortune() = default;
    virtual void Init(bool soundsEnabled) = 0;
    virtual void SetSoundsEnabled(bool enabled) = 0;
    // (reward id, count, screen position the reward flies from)
    virtual engine::Event<const std::string&, int32_t, engine::Vec2>& RewardEvent() = 0;
    virtual engine::Event<bool>& ShowEvent() = 0;
    virtual engine::Event<WheelOfFortuneSoundID>& SoundEvent() = 0;
};

// Kinds of flying reward icons (same names and numbers as the reward display's).
enum class FlyingObjectType : int32_t {
    undef = 0,
    coin = 1,
    booster = 2,
    unlock = 3,
    courseEndDoubleCoin = 4,
    COUNT = 5
};

// A reward on its way to its counter; credited by `onArrived` when it lands.
struct RewardFlight {
    FlyingObjectType kind = FlyingObjectType::undef;
    std::string id;
    int32_t value = 0;
    std::string icon;
    engine::Vec2 from{0.0f};
    // For boosters: the inventory item type whose slot the icon flies to.
    int32_t itemType = 0;
    std::function<void(const RewardFlight& reward, bool last)> onArrived;
};

class IRewardDisplay {
public:
    virtual ~IRewardDisplay() = default;
    virtual void Fly(RewardFlight flight) = 0;
    // (kind, finished): a flight started or landed.
    virtual engine::Event<FlyingObjectType, bool>& FlyEvent() = 0;
};

class IGameSettings {
public:
    virtual ~IGameSettings() = default;
    virtual bool soundsEnabled() const = 0;
    virtual engine::Event<bool>& SoundsEnabledEvent() = 0;
};

// The sounds the game state plays itself.
enum class GameSound : int32_t {
    buy,
    buttonClick,
    wheelStop,
    wheelJackpot,
    wheelCollect,
    coinCollect,
    coinSpawn
};

class IGameSounds {
public:
    virtual ~IGameSounds() = default;
    virtual void Play(GameSound sound) = 0;
    virtual void PlayStoreSound(int32_t storeSoundId) = 0;
};

class IGameUI {
public:
    virtual ~IGameUI() = default;
    // UI state `ingame`, style `standard`, no parameters.
    virtual void ShowIngame() = 0;
    // UI state `boosterInventory`, style `additive`, no parameters.
    virtual void ShowBoosterInventory() = 0;
    // Every UI group, in the manager's order; they take part in the global initialisation.
    virtual std::vector<IGlobal*> Groups() = 0;
};

class ISceneCamera {
public:
    virtual ~ISceneCamera() = default;
    // Mode `free` aimed at `start` (playing) or mode `fix` aimed at `menu`.
    virtual void SetPlayView(bool play) = 0;
};

struct InventoryItemFacts {
    std::string icon;
    int32_t type = 0;
};

class IInventory {
public:
    virtual ~IInventory() = default;
    virtual void Save() = 0;
    virtual std::optional<InventoryItemFacts> FindItem(std::string_view id) const = 0;
    virtual void Add(const std::string& id, int32_t count, bool last) = 0;
};

class IOperatingSystem {
public:
    virtual ~IOperatingSystem() = default;
    virtual void OpenAppSettings() = 0;
};

// A component offers itself in the world's services without handing over ownership.
template <class Interface> void ProvideLink(engine::World& world, Interface* link) {
    world.services().Provide<Interface>(std::shared_ptr<Interface>(std::shared_ptr<void>(), link));
}
// Withdraws only when `link` is the one provided, so a newer provider stays.
template <class Interface> void WithdrawLink(engine::World& world, Interface* link) {
    if (world.services().Get<Interface>() == link) world.services().Remove<Interface>();
}
