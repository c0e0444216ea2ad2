/*
 * Runs the store: it reads the catalogue, keeps the balances and the lists of known, unlocked and
 * bought ids, and turns purchases into events for the game. Initialize sets the order: catalogue,
 * save, product list, then the purchase service, which answers through the listener methods. Money
 * goes from OnBuy through the gate and the service to ProcessPurchase and PurchaseProduct; coins
 * and diamonds go through BuyIngame. m_busy blocks a new OnBuy while a money purchase is under
 * way. Several lists keep item pointers, so the category vectors must not be resized or reloaded
 * after RegisterProducts.
 */
#include "game/store/IngameStore.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Resources.h"
#include "game/session/settings/ParentalGateScreen.h"
#include "game/store/StoreSave.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Store {

using engine::Log;
using engine::TimeSpan;

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

void IngameStore::ClearCallbacks() {
    // The callbacks are static and OnDestroyed leaves them set, so they must be cleared before
    // anything they capture goes away. Without them GetText returns the id, and an item that is
    // neither hidden nor expired reports undef.
    checkAvailabilityCallback = nullptr;
    itemDataCallback = nullptr;
    locaCallback = nullptr;
}

TimeSpan IngameStore::TimeSinceAppInstalled() {
    // Returns the span kept by RefreshTime instead of reading the clock, so offer checks within
    // one frame agree. Without an instance it is zero, the moment of the first start.
    return s_instance ? s_instance->m_timeSinceAppInstalled : TimeSpan::Zero();
}

std::string IngameStore::GetText(std::string_view textId) {
    if (locaCallback) return locaCallback(textId);
    return std::string(textId);
}

void IngameStore::VisitCatalogue(engine::FieldArchive& a) {
    // Shared by the component's own fields and the catalogue file. The path to that file is
    // visited in VisitFields and not here, so a file cannot name another catalogue.
    a("categories", categories);
    a("categoryCoins", categoryCoins);
    a("categoryDiamonds", categoryDiamonds);
    a("startCoinsFree", startCoinsFree);
    a("startDiamondsFree", startDiamondsFree);
}

void IngameStore::VisitFields(engine::FieldArchive& a) {
    VisitCatalogue(a);
    a("catalogue", catalogue);
}

bool IngameStore::LoadCatalogue(std::string_view resourcePath) {
    auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("IngameStore: catalogue " + std::string(resourcePath) + " not found");
        return false;
    }
    return LoadCatalogueText(*text, resourcePath);
}

bool IngameStore::LoadCatalogueText(std::string_view json, std::string_view where) {
    // The last argument turns exceptions off, so broken text gives a discarded value that the next
    // line catches.
    engine::Json data = engine::Json::parse(json.begin(), json.end(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Log::Error("IngameStore: catalogue " + std::string(where) + " is not a JSON object");
        return false;
    }
    engine::FieldArchive archive(engine::FieldArchive::Mode::Read, data, nullptr, std::string(where));
    VisitCatalogue(archive);
    archive.ReportUnknownFields();
    // False tells of field errors, but the fields that could be read have already been stored in
    // the members.
    return archive.errorCount() == 0;
}

void IngameStore::EnsureCatalogue() {
    if (m_catalogueRead) return;
    // Set before the attempt, so a missing or broken file is not read again.
    m_catalogueRead = true;
    // Categories authored on the component take precedence; the file is used when there are none.
    if (categories.empty() && !catalogue.empty()) LoadCatalogue(catalogue);
}

engine::KeyValueStore* IngameStore::keyValueStore() const {
    return world().services().Get<engine::KeyValueStore>();
}

engine::PurchaseService* IngameStore::purchaseService() const {
    return world().services().Get<engine::PurchaseService>();
}

engine::DateTime IngameStore::Now() const {
    return world().wallClock().Now();
}

void IngameStore::OnCreated() {
    Initialize();
}

void IngameStore::Initialize() {
    if (m_init) return;
    Log::Info("IngameStore: Init start");
    m_fullVersion = false;
    m_initialized = false;
    // A second store destroys its object and leaves m_init false, which keeps OnAppPause from
    // writing its balances over the real save. m_duplicate makes OnDestroyed skip the cleanup that
    // belongs to the live store.
    if (s_instance && s_instance != this) {
        m_duplicate = true;
        world().Destroy(gameObject());
        return;
    }
    // Must be set before Load: counting the new items there asks for the time since the first
    // start, which is read through this pointer.
    s_instance = this;
    m_init = true;
    // The catalogue has to exist before Load, which looks up its items to mark them as known or
    // unlocked.
    EnsureCatalogue();
    // Has to run before the service is started, because its inventory answer calls Save and would
    // write over a save that was not read yet.
    Load();

    std::vector<engine::ProductDefinition> products;
    RegisterProducts(products);

    m_service = purchaseService();
    if (m_service) {
        // The store is the listener. m_initialized stays false until OnInitialized or
        // OnInitializeFailed is called.
        m_service->Initialize(*this, std::move(products));
    } else {
        // Nothing to ask: the store sells for coins and diamonds only.
        Log::Warning("IngameStore: no purchase service, only coins and diamonds can be spent");
        m_initialized = true;
    }
    Log::Info("IngameStore: Init done");
}

void IngameStore::RegisterProducts(std::vector<engine::ProductDefinition>& products) {
    m_temporaryOfferedItems.clear();
    std::vector<IapItem*> seen; // items with a store product id, in catalogue order
    for (auto& category : categories) {
        // Cleared together with the store's own list, so that both hold the same items once each.
        category.temporaryOfferedItems.clear();
        for (auto& sub : category.subCategories) {
            for (auto& item : sub.items) {
                if (!IsStorableId(item.id))
                    Log::Error("IngameStore: catalogue id cannot be saved (contains ';' or '|'): " + item.id);
                if (!item.specialOfferTimes.empty()) {
                    m_temporaryOfferedItems.push_back(&item);
                    category.temporaryOfferedItems.push_back(&item);
                }
                const std::string& sku = item.sku.skuGoogle;
                if (sku.empty()) continue;
                // Items may share one product id. The first in catalogue order becomes the
                // product, later ones are linked to it and get their price from it; two items with
                // the same id therefore give one product and one duplicate.
                auto primary = std::find_if(seen.begin(), seen.end(), [&](const IapItem* other) {
                    return !other->isDuplicate && other->sku.skuGoogle == sku;
                });
                if (primary != seen.end()) {
                    item.MarkAsDuplicate(**primary);
                    (*primary)->AddDuplicate(item);
                    continue;
                }
                seen.push_back(&item);
                engine::ProductDefinition def;
                // The product carries the catalogue id, so answers from the service can be matched
                // with GetItem; the platform's own id goes into storeIds.
                def.id = item.id;
                def.type =
                    item.consumable ? engine::ProductType::Consumable : engine::ProductType::NonConsumable;
                def.storeIds.emplace_back(std::string(engine::PurchaseService::kGooglePlay), sku);
                products.push_back(std::move(def));
                Log::Info("IngameStore: add product: " + std::string(engine::PurchaseService::kGooglePlay) +
                          " - " + item.id + " - " + sku + " " + BoolText(item.consumable));
            }
        }
    }
}

void IngameStore::Load() {
    engine::KeyValueStore* kv = keyValueStore();
    if (!kv) {
        Log::Error("IngameStore.Load: no key-value store, starting with the start currencies");
        // A negative authored amount counts as 0, because balances must not be negative.
        m_coins = std::max(0, startCoinsFree);
        m_diamonds = std::max(0, startDiamondsFree);
        RaiseCurrenciesUpdated(false);
        return;
    }

    const std::string firstStartKey(SaveKeys::savekeyFirstStart);
    std::optional<engine::DateTime> firstStart;
    if (kv->HasKey(firstStartKey)) {
        firstStart = engine::DateTime::ParseInvariant(kv->GetString(firstStartKey), Now().UtcOffsetMinutes());
        if (!firstStart) Log::Warning("IngameStore.Load: first start unreadable, counting from now");
    }
    if (!firstStart) {
        // Written when the key is missing or unreadable. A readable value stays as it is, so offer
        // windows keep counting from the same moment in later runs.
        firstStart = Now();
        kv->SetString(firstStartKey, firstStart->ToInvariantString());
    }
    m_timeFirstStart = firstStart;
    // Needed here and not only in OnFrame, since the item count below already depends on the offer
    // windows.
    RefreshTime();

    const std::string saveKey(SaveKeys::savekey);
    const std::string oldKey(SaveKeys::savekeyOld);
    m_processedTransactions.clear();
    for (auto& id :
         engine::Split(kv->GetString(SaveKeys::savekeyTransactions), '|', engine::SplitMode::KeepEmpty))
        if (!id.empty()) m_processedTransactions.push_back(std::move(id));

    if (kv->HasKey(saveKey)) {
        // A value of another type reads as empty text, as the store's own reads do.
        const std::optional<engine::KeyValue> raw = kv->Get(saveKey);
        const std::string* text = raw ? std::get_if<std::string>(&*raw) : nullptr;
        const StoreSaveParse parsed = ParseStoreSave(text ? *text : std::string());
        // Empty text holds nothing worth keeping. Any other value that fails to parse is copied
        // first, because the next Save replaces it.
        if (parsed.status != StoreSaveStatus::ok && raw && (!text || !text->empty()))
            KeepRejectedSaveAside(*kv, *raw);
        switch (parsed.status) {
        case StoreSaveStatus::empty:
            Log::Info("IngameStore.Load: data empty");
            break;
        case StoreSaveStatus::tooFewSections:
            Log::Info("IngameStore.Load: data only has " + std::to_string(parsed.sections) + " sections!");
            break;
        case StoreSaveStatus::badVersion:
            Log::Info("IngameStore.Load: version is " + std::to_string(parsed.version));
            break;
        case StoreSaveStatus::badCurrency:
            Log::Info("IngameStore.Load: coins or diamonds are not a count");
            break;
        case StoreSaveStatus::ok:
            // This is the one case that changes the balances. The others leave them alone and do
            // not hand out the start currencies, which are for players with neither a new nor an
            // old save.
            m_coins = parsed.data.coins;
            m_diamonds = parsed.data.diamonds;
            for (const auto& id : parsed.data.knownIDs)
                MarkAsKnown(id, false);
            for (const auto& id : parsed.data.unlockedIDs)
                Unlock(id, false);
            for (const auto& id : parsed.data.purchasedProducts)
                AddPurchasedProductID(id);
            CountNewItems();
            break;
        }
    } else if (kv->HasKey(oldKey)) {
        // Reached only without a new save, so the old format is converted once and then ignored.
        LoadLegacy(kv->GetString(oldKey));
    } else {
        m_coins = std::max(0, startCoinsFree);
        m_diamonds = std::max(0, startDiamondsFree);
    }
    // False tells listeners that this change of balance was not saved.
    RaiseCurrenciesUpdated(false);
}

void IngameStore::LoadLegacy(const std::string& text) {
    const LegacyStoreSave legacy = ParseLegacyStoreSave(text);
    // Goes through the normal grant so that listeners hear of the old items. It also credits the
    // coins those items contain, which the next step evens out.
    for (const auto& id : legacy.productIds)
        PurchaseProduct(id, false);
    if (legacy.coins) {
        // The old total already includes the coins of past purchases. If the products just
        // credited 500 and the old total is 120, this adds -380 and ends at 120; an old total of
        // 700 adds 200.
        if (*legacy.coins != m_coins) AddCoins(*legacy.coins - m_coins, true);
    } else {
        Log::Info("IngameStore.Load: old coin count is not a count");
    }
    // The new save now exists, so the old value is never read again.
    Save();
}

void IngameStore::KeepRejectedSaveAside(engine::KeyValueStore& kv, const engine::KeyValue& value) {
    // Takes the plain key if it is free, otherwise tries the same key with 2, 3 and so on, so a
    // second rejected save lands beside the first.
    std::string aside(SaveKeys::savekeyRejected);
    for (int n = 2; kv.HasKey(aside) && n < 100; ++n)
        aside = std::string(SaveKeys::savekeyRejected) + std::to_string(n);
    // The value is copied with its own type, so a number stored under the save key is not turned
    // into text.
    if (const auto* i = std::get_if<int32_t>(&value))
        kv.SetInt(aside, *i);
    else if (const auto* f = std::get_if<float>(&value))
        kv.SetFloat(aside, *f);
    else
        kv.SetString(aside, std::get<std::string>(value));
    // Written to disk at once, before a later Save puts a new value under the main key.
    kv.Flush();
    Log::Error("IngameStore.Load: the saved coins, diamonds and items could not be read; kept aside as " +
               aside + " and never overwritten, starting from 0");
    if (auto* notices = world().services().Get<engine::PlayerNotices>())
        notices->Post("STORE_SAVE_KEPT_ASIDE");
}

void IngameStore::RememberTransaction(const std::string& transactionId) {
    m_processedTransactions.push_back(transactionId);
    // Drops the oldest ids from the front. At one above the limit a single id goes and the newest
    // ones stay.
    if (m_processedTransactions.size() > kMaxRememberedTransactions)
        m_processedTransactions.erase(m_processedTransactions.begin(),
                                      m_processedTransactions.end() - kMaxRememberedTransactions);
    std::string text;
    for (const std::string& id : m_processedTransactions)
        if (IsStorableId(id)) text += id + "|";
    // Sets the value without flushing; ProcessPurchase flushes after the credit, so both are
    // written together.
    if (engine::KeyValueStore* kv = keyValueStore()) kv->SetString(SaveKeys::savekeyTransactions, text);
}

void IngameStore::Save() {
    engine::KeyValueStore* kv = keyValueStore();
    if (!kv) return;
    // Writes all balances and lists as one text, so a partial save cannot mix old coins with new
    // items. It does not flush; callers that need the data on disk do that themselves.
    kv->SetString(SaveKeys::savekey,
                  FormatStoreSave(m_coins, m_diamonds, m_knownIDs, m_unlockedIDs, m_purchasedProducts));
}

void IngameStore::KillSavegames() {
    engine::KeyValueStore* kv = keyValueStore();
    if (!kv) return;
    // The list of credited transactions stays, so a transaction reported again after a reset is
    // still recognised.
    kv->DeleteKey(SaveKeys::savekey);
    kv->DeleteKey(SaveKeys::savekeyFirstStart);
}

void IngameStore::RefreshTime() {
    // Without a known first start the span is zero.
    m_timeSinceAppInstalled = m_timeFirstStart ? Now() - *m_timeFirstStart : TimeSpan::Zero();
}

void IngameStore::OnFrame() {
    RefreshTime();
}

void IngameStore::OnAppPause(bool paused) {
    // A store that did not finish Initialize has nothing valid to save.
    if (paused && m_init) Save();
}

void IngameStore::OnDestroyed() {
    *m_alive = false;
    if (m_duplicate) return;
    // The service holds a reference to this listener and must let go of it before the object is
    // gone.
    if (m_service) m_service->RemoveListener(*this);
    m_service = nullptr;
    // From here on TimeSinceAppInstalled returns zero again.
    if (s_instance == this) s_instance = nullptr;
}

// ---- Purchase service answers ------------------------------------------------------------

std::vector<SkuDetails> IngameStore::BuildSkuDetails(const std::vector<engine::Product>& products) const {
    std::vector<SkuDetails> details;
    details.reserve(products.size());
    for (const auto& p : products) {
        SkuDetails d;
        d.id = p.id();
        d.title = p.localizedTitle;
        d.description = p.localizedDescription;
        d.price = p.localizedPriceString;
        d.currency = p.isoCurrencyCode;
        d.priceValue = p.localizedPrice;
        // A receipt comes first: an owned product counts as purchased even when it can no longer
        // be bought.
        d.state = p.hasReceipt ? IapState::purchased
                               : (p.availableToPurchase ? IapState::available : IapState::hidden);
        details.push_back(std::move(d));
    }
    return details;
}

void IngameStore::OnInitialized(const std::vector<engine::Product>& products) {
    Log::Info("IngameStore: OnInitialized - " + std::to_string(products.size()) + " items found!");
    m_skuDetails = BuildSkuDetails(products);
    // Handles the owned items before m_initialized is set, so listeners called from there still
    // see the store as not ready.
    OnQueryInventorySucceededEvent(m_skuDetails);
    m_initialized = true;
}

void IngameStore::OnQueryInventorySucceededEvent(const std::vector<SkuDetails>& details) {
    // Tells listeners called from the loop below that these are restored items and not new
    // purchases.
    m_restoreActive = true;
    for (const auto& d : details) {
        // The second argument also allows a match by product id.
        IapItem* item = GetItem(d.id, true);
        if (!item) {
            Log::Error("IngameStore.OnQueryInventorySucceededEvent: item not found: " + LogSafe(d.id));
            continue;
        }
        if (d.state == IapState::purchased) {
            const PurchaseData record(item->id);
            // Raised for each owned item on each inventory answer, also when it is already in the
            // list, so listeners must cope with repeats. The coins and diamonds of the item are
            // not credited again here.
            OnPurchase.Raise(record);
            // The list is updated between the two events, so a listener of the late one finds the
            // item in WasPurchased.
            if (!Contains(m_purchasedProducts, item->id)) m_purchasedProducts.push_back(item->id);
            OnPurchaseLate.Raise(record);
        }
        // Also for items that are not owned; a primary item hands the price on to its duplicates.
        item->SetPricingInfos(d.priceValue, d.price, d.currency);
    }
    m_busy = false;
    Save();
    m_inventoryQueried = true;
    m_restoreActive = false;
}

void IngameStore::OnInitializeFailed(engine::InitializationFailureReason reason) {
    using R = engine::InitializationFailureReason;
    switch (reason) {
    case R::PurchasingUnavailable:
        Log::Info("IngameStore: OnInitializeFailed (Billing disabled!)");
        break;
    case R::NoProductsAvailable:
        Log::Info("IngameStore: OnInitializeFailed (No products available for purchase!)");
        break;
    case R::AppNotKnown:
        Log::Error(
            "IngameStore: OnInitializeFailed (Is your App correctly uploaded on the relevant publisher "
            "console?)");
        break;
    default:
        Log::Info("IngameStore: OnInitializeFailed (unknown error)");
        break;
    }
    m_busy = false;
    // A failure still counts as initialised, so the store does not wait for the service and can
    // sell for coins and diamonds.
    m_initialized = true;
}

engine::PurchaseProcessingResult IngameStore::ProcessPurchase(const engine::Product& product) {
    Log::Info("IngameStore: Purchase OK: " + LogSafe(product.id()));
    const std::string& transaction = product.transactionId;
    // A purchase without a transaction id cannot be compared and is treated as new.
    if (!transaction.empty() && Contains(m_processedTransactions, transaction)) {
        // Credited before, but the service did not hear "complete" (the game was killed in
        // between): close it without paying again. Only ownership may still be missing, after a
        // save was lost.
        Log::Warning("IngameStore: transaction " + LogSafe(transaction) + " of " + LogSafe(product.id()) +
                     " was already credited; not paid again");
        if (const IapItem* item = GetItem(product.id(), true);
            item && !item->consumable && !WasPurchased(item->id))
            AddPurchasedProductID(item->id);
        Save();
        m_busy = false;
        if (engine::KeyValueStore* kv = keyValueStore()) kv->Flush();
        return engine::PurchaseProcessingResult::Complete;
    }
    // The id goes in first, so whatever flush carries the credit carries the id with it.
    if (!transaction.empty() && IsStorableId(transaction)) RememberTransaction(transaction);
    // Credits the contents, raises the events, saves and releases m_busy; the flush below then
    // covers the transaction list and the save together.
    PurchaseProduct(product.id(), true);
    // The store forgets a completed consumable: what it granted must be on disk before we say so.
    if (engine::KeyValueStore* kv = keyValueStore()) kv->Flush();
    return engine::PurchaseProcessingResult::Complete;
}

void IngameStore::OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) {
    Log::Info("IngameStore.OnPurchaseFailed: " + LogSafe(product.id()) + " - " + engine::ToString(reason));
    m_busy = false;
}

void IngameStore::OnPurchaseDeferred(const engine::Product& product) {
    Log::Info("IngameStore: OnDeferred: " + LogSafe(product.id()));
    // A parent's approval may take days; the approved purchase still arrives through
    // ProcessPurchase, so the store need not stay blocked meanwhile.
    m_busy = false;
}

void IngameStore::OnTransactionsRestored(bool success) {
    Log::Info(std::string("IngameStore: OnTransactionsRestored ") + BoolText(success));
    if (success) {
        if (m_service) {
            // The details are built anew, because a restore can add receipts that the list from
            // OnInitialized did not have.
            m_skuDetails = BuildSkuDetails(m_service->products());
            OnQueryInventorySucceededEvent(m_skuDetails);
        }
    } else {
        m_busy = false;
    }
    m_restoreActive = false;
}

// ---- Buying ------------------------------------------------------------------------------

bool IngameStore::OnBuy(const std::string& id, CurrencyType type) {
    Log::Info("IngameStore: OnBuy " + LogSafe(id) + " - " + engine::ToString(type));
    if (m_busy) {
        Log::Error("IngameStore: still busy on buy!");
        return false;
    }
    // Matches the catalogue id only; a product id is not accepted here.
    IapItem* item = GetItem(id, false);
    if (!item) {
        Log::Error("IngameStore: item \"" + LogSafe(id) + "\" not found!");
        return false;
    }
    if (type == CurrencyType::money) {
        if (!m_service) {
            Log::Error("IngameStore: OnBuy " + item->id + " - no purchase service");
            return false;
        }
        // Set before the gate opens, so a second tap is refused while the question is still on
        // screen. Each way out has to clear it again: the refused gate below or one of the
        // service's answers.
        m_busy = true;
        // Money leaves the game only after a grown-up solved the gate's sum.
        if (IParentalGate* gate = world().services().Get<IParentalGate>()) {
            // The gate can answer after the store is destroyed. The callbacks hold this flag
            // weakly and test it before they touch any member.
            std::weak_ptr<bool> alive = m_alive;
            const std::string itemId = item->id;
            gate->Ask(
                [this, alive, itemId] {
                    if (auto a = alive.lock(); !a || !*a) return;
                    if (m_service)
                        m_service->InitiatePurchase(itemId);
                    else
                        m_busy = false;
                },
                [this, alive, itemId] {
                    if (auto a = alive.lock(); !a || !*a) return;
                    Log::Info("IngameStore: OnBuy " + itemId + " - the parental gate stayed closed");
                    m_busy = false;
                });
            // True means that the purchase has been started, not that it succeeded; the result
            // arrives through the service's answers.
            return true;
        }
        m_service->InitiatePurchase(item->id);
        return true;
    }
    // Here the result is immediate, but false also covers the case where the player still has to
    // confirm.
    return BuyIngame(*item, type);
}

bool IngameStore::BuyIngame(IapItem& item, CurrencyType type) {
    // The first call stores the item and currency, asks for confirmation and returns. OnPopup then
    // calls again with the same pair, which passes this test. A different item or currency asks
    // anew.
    if (item.requestPopup && !(m_pendingItem == &item && m_pendingType == type)) {
        m_pendingItem = &item;
        m_pendingType = type;
        const int price = type == CurrencyType::coins      ? item.priceCoins
                          : type == CurrencyType::diamonds ? item.priceDiamonds
                                                           : 0;
        OnConfirmationRequested.Raise(item, type, price);
        return false;
    }
    // Cleared before the balance is checked, so a purchase that fails for lack of coins asks again
    // the next time.
    m_pendingItem = nullptr;
    m_pendingType = CurrencyType::undef;

    const int containedCoins = item.contents.coins;
    const int containedDiamonds = item.contents.diamonds;
    // Filled in by the branch for the currency, since the record holds the price in that currency
    // and is needed again for the late event.
    std::optional<PurchaseData> record;
    if (type == CurrencyType::coins) {
        // A price of 0 means the item is not sold for coins. A balance equal to the price is
        // enough and ends at 0.
        if (item.priceCoins <= 0 || m_coins < item.priceCoins) return false;
        record.emplace(item.id, item.sku.skuGoogle, CurrencyType::coins, static_cast<float>(item.priceCoins),
                       1, item.GetOfferPhase(), containedCoins, containedDiamonds);
        OnPurchase.Raise(*record);
        // The price is taken before the contents are added. With 1000 coins, a price of 300 and 50
        // coins inside, the balance goes to 700 and then to 750.
        AddCoins(-item.priceCoins, true);
    } else if (type == CurrencyType::diamonds) {
        if (item.priceDiamonds <= 0 || m_diamonds < item.priceDiamonds) return false;
        record.emplace(item.id, item.sku.skuGoogle, CurrencyType::diamonds,
                       static_cast<float>(item.priceDiamonds), 1, item.GetOfferPhase(), containedCoins,
                       containedDiamonds);
        OnPurchase.Raise(*record);
        AddDiamonds(-item.priceDiamonds, true);
    } else {
        return false;
    }

    // Items without coins or diamonds pass 0 here, which AddCoins and AddDiamonds ignore.
    AddCoins(containedCoins, true);
    AddDiamonds(containedDiamonds, true);

    OnTrackingEvent.Raise("buy_ingame", TrackingParameters{{"item", item.id},
                                                           {"type", GetCategoryIdByItem(item.id)},
                                                           {"currency", engine::ToString(type)}});
    // The item's late event goes out before the first event of its contents, unlike in
    // PurchaseProduct. Nothing is added to m_purchasedProducts on this path, so WasPurchased does
    // not change; listeners have to record the item.
    OnPurchaseLate.Raise(*record);

    std::vector<PurchaseData> contents;
    for (const auto& content : item.contents.items)
        contents.emplace_back(content.id, content.amount);
    // All contents get their first event before any gets the late one, so a late listener can
    // count on the whole bundle.
    for (const auto& c : contents)
        OnPurchase.Raise(c);
    for (const auto& c : contents)
        OnPurchaseLate.Raise(c);

    Save();
    m_busy = false;
    return true;
}

void IngameStore::OnPopup(bool confirmed) {
    if (confirmed && m_pendingItem) {
        // BuyIngame finds the matching pending pair, skips the question and clears the pair
        // itself.
        BuyIngame(*m_pendingItem, m_pendingType);
        return;
    }
    if (confirmed) Log::Warning("IngameStore.OnPopup: confirmed, but no pending item set!");
    // A refusal forgets the pair, so the next attempt on the same item asks again instead of
    // buying at once.
    m_pendingItem = nullptr;
    m_pendingType = CurrencyType::undef;
}

void IngameStore::Restore() {
    Log::Info("IngameStore: Restore");
    if (m_busy) {
        Log::Error("IngameStore: still busy, skipped Restore()");
        return;
    }
    m_restoreActive = true;
}

void IngameStore::PurchaseProduct(const std::string& id, bool unique) {
    Log::Info("IngameStore: PurchaseProduct: " + LogSafe(id));
    // Also matches a product id, so ids from an old save or from the service both lead to the
    // catalogue item. The item's own id is stored, whichever matched.
    if (IapItem* item = GetItem(id, true)) {
        if (item->contents.coins > 0) AddCoins(item->contents.coins, true);
        if (item->contents.diamonds > 0) AddDiamonds(item->contents.diamonds, true);
        const int phase = item->GetOfferPhase();
        const PurchaseData record(item->id, item->sku.skuGoogle, item->currency,
                                  static_cast<float>(item->priceValue.ToDouble()), 1, phase,
                                  item->contents.coins, item->contents.diamonds);
        OnPurchase.Raise(record);
        // Added without a check for repeats, so a consumable bought twice is listed twice.
        m_purchasedProducts.push_back(item->id);
        std::vector<PurchaseData> contents;
        for (const auto& content : item->contents.items) {
            // Price 0 and no coins or diamonds for the contents: the record of the item above
            // already carries those amounts, and they must not count twice.
            contents.emplace_back(content.id, std::string(), std::string(), 0.0f, content.amount, phase, 0,
                                  0);
            OnPurchase.Raise(contents.back());
            m_purchasedProducts.push_back(content.id);
        }
        // The late events follow after the item and all its contents are in the list, so a
        // listener sees the complete purchase.
        OnPurchaseLate.Raise(record);
        for (const auto& c : contents)
            OnPurchaseLate.Raise(c);
        // The old save passes false here, so converted purchases do not look like new ones.
        if (unique) OnUniquePurchase.Raise(item->id);
    }
    Save();
    // Ends the block set in OnBuy, also for an id that was not found.
    m_busy = false;
}

// ---- Currencies --------------------------------------------------------------------------

bool IngameStore::AddCoins(int value, bool save) {
    // Refuses a change of 0 and any cost above the balance, so the count cannot fall below zero.
    // The value is negated in 64 bits because the smallest int has no positive counterpart.
    if (value == 0 || (value < 0 && -static_cast<int64_t>(value) > m_coins)) return false;
    int64_t sum = int64_t{m_coins} + value;
    // A balance of 2147483600 plus 100 would overflow; it stops at 2147483647 instead.
    if (sum > std::numeric_limits<int32_t>::max()) {
        Log::Warning("IngameStore.AddCoins: balance capped at the largest count");
        sum = std::numeric_limits<int32_t>::max();
    }
    SetCoins(static_cast<int>(sum), save);
    // Reports the requested amount, also when the balance was capped.
    if (value > 0) OnCoinsAdded.Raise(value);
    return true;
}

bool IngameStore::AddDiamonds(int value, bool save) {
    // The same rules as for coins: no change of 0, no cost above the balance, and a cap at the
    // largest count.
    if (value == 0 || (value < 0 && -static_cast<int64_t>(value) > m_diamonds)) return false;
    int64_t sum = int64_t{m_diamonds} + value;
    if (sum > std::numeric_limits<int32_t>::max()) {
        Log::Warning("IngameStore.AddDiamonds: balance capped at the largest count");
        sum = std::numeric_limits<int32_t>::max();
    }
    SetDiamonds(static_cast<int>(sum), save);
    if (value > 0) OnDiamondsAdded.Raise(value);
    return true;
}

bool IngameStore::SetCoins(int value, bool save) {
    return SetCurrency(m_coins, value, save);
}

bool IngameStore::SetDiamonds(int value, bool save) {
    return SetCurrency(m_diamonds, value, save);
}

bool IngameStore::SetCurrency(int& field, int value, bool save) {
    if (value < 0) return false;
    field = value;
    // Saved before the events, so a listener that reacts finds the new balance already in the
    // store.
    if (save) Save();
    RaiseCurrenciesUpdated(save);
    return true;
}

void IngameStore::RaiseCurrenciesUpdated(bool saved) {
    // Copied first: a listener of the first event may change the balance, and the late event must
    // still carry the same numbers. Such a change raises its own pair of events.
    const int c = m_coins;
    const int d = m_diamonds;
    OnCurrenciesUpdated.Raise(c, d, saved);
    OnCurrenciesUpdatedLate.Raise(c, d, saved);
}

// ---- Lookups -----------------------------------------------------------------------------

IapItem* IngameStore::FindItem(std::string_view id) {
    // Goes through the catalogue in order and returns the first match, so ids have to be unique
    // for later items to be found.
    for (auto& category : categories)
        for (auto& sub : category.subCategories)
            for (auto& item : sub.items)
                if (item.id == id) return &item;
    return nullptr;
}

const IapItem* IngameStore::FindItem(std::string_view id) const {
    // The search itself changes nothing, and the result becomes const again on return.
    return const_cast<IngameStore*>(this)->FindItem(id);
}

IapItem* IngameStore::GetItem(std::string_view id, bool testSKU) {
    if (id.empty()) return nullptr;
    // The whole catalogue is searched by id before any product id is tried, so an item id wins
    // over an equal product id.
    if (IapItem* item = FindItem(id)) return item;
    if (testSKU) {
        for (auto& category : categories)
            for (auto& sub : category.subCategories)
                for (auto& item : sub.items)
                    if (!item.isDuplicate && item.sku.skuGoogle == id) return &item;
    }
    Log::Warning("IngameStore - GetItem() unknown id: " + LogSafe(id));
    return nullptr;
}

std::string IngameStore::GetCategoryIdByItem(std::string_view id) const {
    std::string category;
    int sub = 0;
    // An unknown id gives an empty text.
    return GetItemCategory(id, category, sub) ? category : std::string();
}

bool IngameStore::GetItemCategory(std::string_view id, std::string& category, int& subCategory) const {
    for (const auto& c : categories) {
        for (const auto& sub : c.subCategories) {
            for (const auto& item : sub.items) {
                if (item.id != id) continue;
                // The outputs are written only on a match; otherwise they keep the caller's
                // values.
                category = c.id;
                subCategory = sub.index;
                return true;
            }
        }
    }
    return false;
}

IapCategory* IngameStore::GetCategoryByID(std::string_view id) {
    for (auto& c : categories)
        if (c.id == id) return &c;
    Log::Warning("IngameStore.FindCategory: unknown id " + LogSafe(id));
    return nullptr;
}

IapCategory* IngameStore::GetCategory(int index) {
    if (index < 0 || index >= GetCategoryCount()) {
        Log::Warning("IngameStore.FindCategory: index out of range " + std::to_string(index));
        return nullptr;
    }
    return &categories[static_cast<size_t>(index)];
}

bool IngameStore::GetPrice(std::string_view id, std::string& price) {
    const IapItem* item = FindItem(id);
    if (!item) {
        Log::Warning("IngameStore.GetPrice: unknown id " + LogSafe(id));
        return false;
    }
    // True means that the item exists. The text stays empty until the service has delivered its
    // prices.
    price = item->price;
    return true;
}

bool IngameStore::WasPurchased(std::string_view id) const {
    return std::find(m_purchasedProducts.begin(), m_purchasedProducts.end(), id) != m_purchasedProducts.end();
}

// ---- Seen, unlocked and bought -----------------------------------------------------------

void IngameStore::MarkAsKnown(const std::string& id, bool count) {
    if (id.empty()) return;
    // An id that is no longer in the catalogue is kept and saved as well, so the item is not new
    // again if it returns.
    if (!Contains(m_knownIDs, id)) m_knownIDs.push_back(id);
    if (IapItem* item = FindItem(id))
        item->isNew = false;
    else
        Log::Warning("IngameStore.MarkAsKnown: unknown id " + LogSafe(id));
    // Load passes false and counts once at the end, since each count goes through the catalogue
    // and raises an event.
    if (count) CountNewItems();
}

void IngameStore::Unlock(const std::string& id, bool count) {
    if (id.empty()) return;
    // The lock is authored and comes back with each read of the catalogue, so the id is stored and
    // Load applies it again.
    if (!Contains(m_unlockedIDs, id)) m_unlockedIDs.push_back(id);
    if (IapItem* item = FindItem(id))
        item->locked = false;
    else
        Log::Error("IngameStore.Unlock: unknown id " + LogSafe(id));
    if (count) CountNewItems();
}

void IngameStore::AddPurchasedProductID(const std::string& id) {
    if (id.empty() || Contains(m_purchasedProducts, id)) return;
    // Added before the event, so a listener that calls WasPurchased gets true. Nothing is saved or
    // credited here; a caller that changes the list outside of Load has to call Save.
    m_purchasedProducts.push_back(id);
    OnPurchase.Raise(PurchaseData(id, id, CurrencyType::undef, 0.0f, 1, 0, -1, -1));
    Log::Info("IngameStore.AddPurchasedProductID: " + LogSafe(id));
}

int IngameStore::CountNewItems() {
    int sum = 0;
    for (auto& category : categories)
        sum += category.CountNewItems();
    // Static, so it keeps its value without an instance. The event is raised even when the sum has
    // not changed.
    s_numItemsAvailable = sum;
    OnNewItemsChanged.Raise(sum);
    return sum;
}

TimeSpan IngameStore::GetNextSpecialOfferTime() const {
    // Only open windows count: an expired or future offer has no countdown to show.
    TimeSpan least = TimeSpan::MaxValue();
    for (const IapItem* item : m_temporaryOfferedItems) {
        const TimeSpan left = item->GetTimeLeft();
        if (left > TimeSpan::Zero() && left < least) least = left;
    }
    // The maximum span means that no offer is running, and callers have to test for it before they
    // show a countdown.
    return least;
}

TimeSpan IngameStore::GetSpecialOfferTime(std::string_view id) const {
    for (const IapItem* item : m_temporaryOfferedItems) {
        if (item->id != id) continue;
        // Zero for a locked item hides its countdown even while the window is open.
        return item->locked ? TimeSpan::Zero() : item->GetTimeLeft();
    }
    Log::Error("IngameStore - GetSpecialOfferTime() unknown id: " + LogSafe(id));
    // Also reached for a catalogue item without offer windows, because only items with windows are
    // in this list.
    return TimeSpan::Zero();
}

void IngameStore::RePurchaseItems() {
    Log::Info("IngameStore.RePurchaseItems()");
    // A copy, because listeners may add purchases and a growing list would break the loop. Items
    // bought meanwhile are not repeated.
    const std::vector<std::string> ids = m_purchasedProducts;
    for (const auto& id : ids)
        OnPurchase.Raise(PurchaseData(id));
    // A second round, so each item has had its first event before any late event is raised.
    for (const auto& id : ids)
        OnPurchaseLate.Raise(PurchaseData(id));
}

void IngameStore::RepurchaseAll() {
    // Copied for the same reason as in RePurchaseItems; here only the first event is raised, with
    // a fuller record and no late round.
    const std::vector<std::string> ids = m_purchasedProducts;
    for (const auto& id : ids)
        OnPurchase.Raise(PurchaseData(id, id, CurrencyType::undef, 0.0f, 1, 0, -1, -1));
}

void IngameStore::OnUIOpened(bool fullscreen) {
    OnStoreOpen.Raise(fullscreen);
}

void IngameStore::OnUIClosed() {
    // Saved before the event, so what the player did in the store is stored when listeners react
    // to the closing.
    Save();
    OnStoreClose.Raise();
}

} // namespace Store
