/*
 * Passes requests from the game to the store and store events back to the game. The constructor
 * subscribes to the store's class-wide purchase and sound events and raises them again on the
 * link's own events. Questions and purchases go through Store(), which may find no store, so each
 * of those methods has an answer for null. Callbacks and the show requests go to static members of
 * IngameStore and need no store object.
 */
#include "game/store/StoreLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/services/GameServices.h"
#include "game/store/IngameStore.h"

namespace Store {

StoreLink::StoreLink() {
    // Only the id and the contained coins are passed on; the coins are -1 when the purchase record
    // was built without them.
    m_subscriptions += IngameStore::OnPurchase.Subscribe([this](const PurchaseData& p) {
        m_purchase.Raise(StorePurchase{p.id(), p.containedCoins()});
    });
    m_subscriptions += IngameStore::OnSoundRequested.Subscribe([this](int id) { m_sound.Raise(id); });
}

void StoreLink::OnCreated() {
    // The first link to register keeps the place; a later one in the same world does not replace
    // it.
    if (!world().services().Get<IStoreLink>()) ProvideLink<IStoreLink>(world(), this);
}

void StoreLink::OnDestroyed() {
    WithdrawLink<IStoreLink>(world(), this);
}

IngameStore* StoreLink::Store() const {
    if (IngameStore* live = IngameStore::instance()) return live;
    return gameObject().GetComponent<IngameStore>();
}

void StoreLink::SetGameCallbacks(GameStoreCallbacks callbacks) {
    // An empty availability callback leaves the present one in place, while the two below are
    // overwritten even by empty ones.
    if (callbacks.checkAvailability)
        IngameStore::checkAvailabilityCallback = std::move(callbacks.checkAvailability);
    IngameStore::itemDataCallback = std::move(callbacks.getItemData);
    IngameStore::locaCallback = std::move(callbacks.getText);
}

void StoreLink::ClearGameCallbacks() {
    IngameStore::ClearCallbacks();
}

void StoreLink::RepurchaseAll() {
    if (IngameStore* store = Store()) store->RepurchaseAll();
}

std::optional<StoreItemFacts> StoreLink::FindItem(std::string_view id) const {
    IngameStore* store = Store();
    if (!store) return std::nullopt;
    // The catalogue has to be there before the lookup, since Store() may return a store that is
    // not live yet.
    store->EnsureCatalogue();
    const IapItem* item = store->FindCatalogueItem(id);
    if (!item) return std::nullopt;
    return StoreItemFacts{item->consumable, store->WasPurchased(id), item->priceCoins, item->priceDiamonds};
}

int32_t StoreLink::coins() const {
    const IngameStore* store = Store();
    return store ? store->coins() : 0;
}

int32_t StoreLink::diamonds() const {
    const IngameStore* store = Store();
    return store ? store->diamonds() : 0;
}

bool StoreLink::fullVersion() const {
    // Asks the live store only, so a store still waiting inactive counts as not the full version,
    // whereas coins() would read it.
    const IngameStore* store = IngameStore::instance();
    return store && store->fullVersion();
}

std::string StoreLink::coinsCategory() const {
    const IngameStore* store = IngameStore::instance();
    return store ? store->categoryCoins : IStoreLink::coinsCategory();
}

int32_t StoreLink::newItemsCount() const {
    return IngameStore::numItemsAvailable();
}

void StoreLink::BuyForCoins(const std::string& id) {
    Buy(id, CurrencyType::coins);
}

void StoreLink::BuyForDiamonds(const std::string& id) {
    Buy(id, CurrencyType::diamonds);
}

void StoreLink::Buy(const std::string& id, CurrencyType currency) {
    IngameStore* store = Store();
    // A false from OnBuy is followed up only if the store now holds this very id as pending; any
    // other false ends the purchase here.
    if (store && !store->OnBuy(id, currency) && store->pendingItem() && store->pendingItem()->id == id)
        store->OnPopup(true); // the player's yes was the confirmation the item asks for
}

void StoreLink::AddCoins(int32_t amount, bool save) {
    IngameStore* store = Store();
    // A store object can exist before it is initialised; the amount is then dropped with a
    // warning, not kept for later.
    if (!store || !store->init()) {
        engine::Log::Warning("StoreLink.AddCoins: the store is not running, " + std::to_string(amount) +
                             " coins not added");
        return;
    }
    store->AddCoins(amount, save);
}

void StoreLink::ShowItem(const std::string& item, bool small) {
    IngameStore::OnShowItemRequested.Raise(item, small);
}

void StoreLink::ShowOverview() {
    IngameStore::OnShowOverviewRequested.Raise();
}

void StoreLink::ShowCategory(const std::string& category, int32_t subCategory, int32_t page,
                             const std::string& item, bool showOverviewButton) {
    IngameStore::OnShowCategoryRequested.Raise(category, subCategory, page, item, showOverviewButton);
}

} // namespace Store
