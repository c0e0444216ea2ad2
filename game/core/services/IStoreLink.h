#pragma once
// The in-game store as the game state sees it. Implemented by the store's own component (or an
// adapter beside it) on `Game::ingameStoreObject`, or offered in the world's services with
// ProvideLink when the store lives elsewhere. It has no do-nothing default: the game state and
// the screens say themselves what they do without a store.
//
// Start-up order, which the store relies on: the store object is authored INACTIVE. When the
// scene starts, Game first calls SetGameCallbacks and subscribes PurchaseEvent and
// StoreSoundEvent, and only then activates `ingameStoreObject`. The store therefore must not
// load its save or announce purchases before its object becomes active (its creation hook), and
// its events must be reachable while it is still inactive (class-wide events, or members of a
// component that exists but has not been created yet), so that the purchases it announces while
// loading its save reach Game.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "game/core/Availability.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
    // Its price in coins; 0 when it is not sold for coins.
    int32_t priceCoins = 0;
    // Its price in diamonds; 0 when it is not sold for diamonds.
    int32_t priceDiamonds = 0;
};

// The three questions the store asks the game.
struct GameStoreCallbacks {
    std::function<Availability(const std::string& id)> checkAvailability;
    std::function<bool(const std::string& id, int32_t& current, int32_t& max, engine::TimeSpan& timeLeft)>
        getItemData;
    std::function<std::string(std::string_view textId)> getText;
};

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
    // The player's coins.
    virtual int32_t coins() const { return 0; }
    // The player's diamonds.
    virtual int32_t diamonds() const { return 0; }
    // The full version was bought: the store offers nothing more.
    virtual bool fullVersion() const { return false; }
    // The category that sells coins (the coin counter's tap opens it).
    virtual std::string coinsCategory() const { return "currencies"; }
    // The last counted number of new items; badges read it when they are created and then follow
    // StoreEvents::OnNewItemsChanged.
    virtual int32_t newItemsCount() const { return 0; }
    // Buys the item for coins, the player's yes already given (the world map's own offer).
    virtual void BuyForCoins(const std::string& /*id*/) {}
    // The same for diamonds (a box horse's own offer).
    virtual void BuyForDiamonds(const std::string& /*id*/) {}
};
