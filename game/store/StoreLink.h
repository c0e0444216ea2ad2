#pragma once
// StoreLink: the store as the game state sees it. Sits beside IngameStore on the store object
// and translates between the game's questions and listeners and the store's class-wide callbacks
// and events. It hears the store's purchases from the moment it exists, so the purchases the
// store announces while loading its save (when the game activates the object) reach the game.
// Owned by the store object; lives as long as it, and is the world's IStoreLink meanwhile.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/services/IStoreLink.h"
#include "game/store/StoreTypes.h"

namespace Store {

class IngameStore;

class StoreLink : public engine::Component, public IStoreLink {
public:
    StoreLink();

    void SetGameCallbacks(GameStoreCallbacks callbacks) override;
    void ClearGameCallbacks() override;
    engine::Event<const StorePurchase&>& PurchaseEvent() override { return m_purchase; }
    engine::Event<int32_t>& StoreSoundEvent() override { return m_sound; }
    void RepurchaseAll() override;
    std::optional<StoreItemFacts> FindItem(std::string_view id) const override;
    void AddCoins(int32_t amount, bool save) override;
    void ShowItem(const std::string& item, bool small) override;
    void ShowOverview() override;
    void ShowCategory(const std::string& category, int32_t subCategory, int32_t page, const std::string& item,
                      bool showOverviewButton) override;
    int32_t coins() const override;
    int32_t diamonds() const override;
    bool fullVersion() const override;
    std::string coinsCategory() const override;
    int32_t newItemsCount() const override;
    void BuyForCoins(const std::string& id) override;
    void BuyForDiamonds(const std::string& id) override;

protected:
    // Offered in the world's services while it lives, for screens that have no game state.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The live store, else the one beside this link (also while it waits inactive).
    IngameStore* Store() const;
    void Buy(const std::string& id, CurrencyType currency);

    engine::Event<const StorePurchase&> m_purchase;
    engine::Event<int32_t> m_sound;
    engine::SubscriptionSet m_subscriptions;
};

} // namespace Store
