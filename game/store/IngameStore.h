#pragma once
// IngameStore: the game's shop back end. Holds the catalogue (categories, sub-categories, items,
// bundles, timed offers), the player's coins and diamonds, which items were seen, unlocked and
// bought, and the store save in the key-value store; talks to the platform's purchase service for
// real-money purchases. It knows no horses or courses: the game installs the three callbacks
// below and listens to OnPurchase to grant content.
//
// One component on a persistent object of the first scene owns the catalogue (authored fields,
// or a catalogue data file named by `catalogue`). It publishes itself as instance() when it is
// initialised and clears it when destroyed. The callbacks and events are class-wide, so the game
// can install them before the store object is activated and hear the purchases announced while
// the save loads. The world provides the key-value store, the wall clock and the purchase
// service; without a purchase service the store still sells for coins and diamonds.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/services/PurchaseService.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/StoreEvents.h"
#include "game/store/IapCategory.h"
#include "game/store/IapItem.h"
#include "game/store/PurchaseData.h"
#include "game/store/StoreTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace Store {

// One product as the purchase service reported it.
struct SkuDetails {
    std::string id;
    std::string title;
    std::string description;
    std::string price;
    std::string currency;
    engine::Decimal priceValue;
    IapState state = IapState::undef;
};

class IngameStore : public engine::Component, private engine::PurchaseListener {
public:
    using CheckAvailabilityDelegate = std::function<Availability(const std::string& id)>;
    using ItemDataDelegate =
        std::function<bool(const std::string& id, int& current, int& max, engine::TimeSpan& timeLeft)>;
    using LocaDelegate = std::function<std::string(std::string_view textId)>;
    using TrackingParameters = std::vector<std::pair<std::string, std::string>>;

    // Installed by the game before the store object is activated.
    static inline CheckAvailabilityDelegate checkAvailabilityCallback;
    static inline ItemDataDelegate itemDataCallback;
    static inline LocaDelegate locaCallback;
    static void ClearCallbacks();

    // The three events the parts beside the store follow sit in the base (StoreEvents).
    static inline engine::Event<int>& OnNewItemsChanged = StoreEvents::OnNewItemsChanged;
    static inline engine::Event<int> OnCoinsAdded;
    static inline engine::Event<int> OnDiamondsAdded;
    static inline engine::Event<int, int, bool>& OnCurrenciesUpdated = StoreEvents::OnCurrenciesUpdated;
    static inline engine::Event<int, int, bool> OnCurrenciesUpdatedLate;
    static inline engine::Event<const PurchaseData&> OnPurchase;
    static inline engine::Event<const PurchaseData&> OnPurchaseLate;
    static inline engine::Event<const std::string&> OnUniquePurchase;
    static inline engine::Event<bool> OnStoreOpen;
    static inline engine::Event<> OnStoreClose;
    static inline engine::Event<const std::string&> OnSpecialButton;
    // The store screens show the confirmation popup for (item, currency, price) and answer
    // through OnPopup.
    static inline engine::Event<IapItem&, CurrencyType, int> OnConfirmationRequested;
    // Sounds the store screens ask for, by the store's sound id; the game plays them.
    static inline engine::Event<int> OnSoundRequested;
    // Requests to open the store screens, raised for the game; the screens listen.
    static inline engine::Event<const std::string&, bool> OnShowItemRequested;
    static inline engine::Event<>& OnShowOverviewRequested = StoreEvents::OnShowOverviewRequested;
    static inline engine::Event<const std::string&, int, int, const std::string&, bool>
        OnShowCategoryRequested;
    // Analytics events ("buy_ingame"); the game forwards them to its tracker.
    static inline engine::Event<const std::string&, const TrackingParameters&> OnTrackingEvent;

    static IngameStore* instance() { return s_instance; }
    // Zero without a store.
    static engine::TimeSpan TimeSinceAppInstalled();
    // The text of a text id through the game's lookup (the id itself without one).
    static std::string GetText(std::string_view textId);
    // The last counted number of new items; badges read it when they are created.
    static int numItemsAvailable() { return s_numItemsAvailable; }

    // Authored.
    std::vector<IapCategory> categories;
    std::string categoryCoins = "currencies";
    std::string categoryDiamonds = "currencies";
    int startCoinsFree = 0;
    int startDiamondsFree = 0;
    // Resource path of a catalogue data file, read at initialisation when `categories` is empty.
    std::string catalogue;

    void VisitFields(engine::FieldArchive& a) override;
    // Reads a catalogue data file (categories, category ids, start currencies) into this store.
    bool LoadCatalogue(std::string_view resourcePath);
    bool LoadCatalogueText(std::string_view json, std::string_view where);
    // Reads the `catalogue` file once when no categories are authored; also before the store is
    // active, so the game can ask about items while it wires the store.
    void EnsureCatalogue();
    // The catalogue item with this id (no log line when there is none).
    const IapItem* FindCatalogueItem(std::string_view id) const { return FindItem(id); }

    // Buying.
    bool OnBuy(const std::string& id, CurrencyType type);
    bool BuyIngame(IapItem& item, CurrencyType type);
    void OnPopup(bool confirmed);
    void Restore();
    // Grants a bought item (money purchases, old saves); saves and clears `busy`.
    void PurchaseProduct(const std::string& id, bool unique);

    // Currencies.
    bool AddCoins(int value, bool save);
    bool AddDiamonds(int value, bool save);
    bool SetCoins(int value, bool save);
    bool SetDiamonds(int value, bool save);

    // Lookups.
    IapItem* GetItem(std::string_view id, bool testSKU);
    std::string GetCategoryIdByItem(std::string_view id) const;
    bool GetItemCategory(std::string_view id, std::string& category, int& subCategory) const;
    IapCategory* GetCategoryByID(std::string_view id);
    int GetCategoryCount() const { return static_cast<int>(categories.size()); }
    IapCategory* GetCategory(int index);
    bool GetPrice(std::string_view id, std::string& price);
    bool WasPurchased(std::string_view id) const;

    // Seen, unlocked and bought lists.
    void MarkAsKnown(const std::string& id, bool count);
    void MarkAsKnown(IapItem& item, bool count) { MarkAsKnown(item.id, count); }
    void Unlock(const std::string& id, bool count);
    void Unlock(IapItem& item, bool count) { Unlock(item.id, count); }
    void AddPurchasedProductID(const std::string& id);
    int CountNewItems();

    engine::TimeSpan GetNextSpecialOfferTime() const;
    engine::TimeSpan GetSpecialOfferTime(std::string_view id) const;

    void RePurchaseItems();
    void RepurchaseAll();
    void KillSavegames();
    void Save();

    void OnUIOpened(bool fullscreen);
    void OnUIClosed();

    // State.
    int coins() const { return m_coins; }
    int diamonds() const { return m_diamonds; }
    bool busy() const { return m_busy; }
    bool restoreActive() const { return m_restoreActive; }
    bool initialized() const { return m_initialized; }
    bool inventoryQueried() const { return m_inventoryQueried; }
    bool fullVersion() const { return m_fullVersion; }
    bool init() const { return m_init; }
    engine::TimeSpan timeSinceAppInstalled() const { return m_timeSinceAppInstalled; }
    std::optional<engine::DateTime> timeFirstStart() const { return m_timeFirstStart; }
    const std::string& coinsCategoryID() const { return categoryCoins; }
    const std::string& diamondsCategoryID() const { return categoryDiamonds; }
    const std::vector<std::string>& knownIDs() const { return m_knownIDs; }
    const std::vector<std::string>& unlockedIDs() const { return m_unlockedIDs; }
    const std::vector<std::string>& purchasedProducts() const { return m_purchasedProducts; }
    const std::vector<IapItem*>& temporaryOfferedItems() const { return m_temporaryOfferedItems; }
    IapItem* pendingItem() const { return m_pendingItem; }
    CurrencyType pendingType() const { return m_pendingType; }
    const std::vector<SkuDetails>& skuDetails() const { return m_skuDetails; }

    // Runs the initialisation now (also done when the component is created); once.
    void Initialize();

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

private:
    // Purchase service answers.
    void OnInitialized(const std::vector<engine::Product>& products) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product) override;
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) override;
    void OnPurchaseDeferred(const engine::Product& product) override;
    void OnTransactionsRestored(bool success) override;

    void VisitCatalogue(engine::FieldArchive& a);
    void Load();
    void LoadLegacy(const std::string& text);
    void KeepRejectedSaveAside(engine::KeyValueStore& kv, const engine::KeyValue& value);
    void RememberTransaction(const std::string& transactionId);
    void RegisterProducts(std::vector<engine::ProductDefinition>& products);
    void OnQueryInventorySucceededEvent(const std::vector<SkuDetails>& details);
    std::vector<SkuDetails> BuildSkuDetails(const std::vector<engine::Product>& products) const;
    IapItem* FindItem(std::string_view id);
    const IapItem* FindItem(std::string_view id) const;
    bool SetCurrency(int& field, int value, bool save);
    void RaiseCurrenciesUpdated(bool saved);
    void RefreshTime();
    engine::DateTime Now() const;
    engine::KeyValueStore* keyValueStore() const;
    engine::PurchaseService* purchaseService() const;

    static inline IngameStore* s_instance = nullptr;
    static inline int s_numItemsAvailable = 0;

    int m_coins = 0;
    int m_diamonds = 0;
    std::vector<std::string> m_knownIDs;
    std::vector<std::string> m_unlockedIDs;
    std::vector<std::string> m_purchasedProducts;
    std::vector<std::string> m_processedTransactions;
    std::vector<IapItem*> m_temporaryOfferedItems;
    std::vector<SkuDetails> m_skuDetails;
    IapItem* m_pendingItem = nullptr;
    CurrencyType m_pendingType = CurrencyType::undef;
    std::optional<engine::DateTime> m_timeFirstStart;
    engine::TimeSpan m_timeSinceAppInstalled;
    bool m_busy = false;
    bool m_restoreActive = false;
    bool m_initialized = false;
    bool m_inventoryQueried = false;
    bool m_fullVersion = false;
    bool m_init = false;
    bool m_duplicate = false;
    bool m_catalogueRead = false;
    engine::PurchaseService* m_service = nullptr; // the one we listen to
    // Gate answers come later: they check that the store still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Store
