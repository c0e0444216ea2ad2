#pragma once
// IapItem and its parts: one thing the store sells (a horse, a location, a bundle, a pack of
// coins), its prices in money, coins and diamonds, what it grants, its offer windows and badges.
// Authored content of the store component, loaded once with the catalogue; the store adds the
// run-time fields (store price, duplicates, seen flag). Owned by its sub-category; the store's
// lookups hand out plain pointers that stay valid as long as the store lives.
#include "engine/core/DateTime.h"
#include "engine/core/Decimal.h"
#include "engine/scene/FieldArchive.h"
#include "game/store/StoreTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Store {

struct BundleContent {
    std::string id; // another catalogue item or a game content id
    int amount = 1;

    void VisitFields(engine::FieldArchive& a) {
        a("id", id);
        a("amount", amount);
    }
};

struct Contents {
    std::vector<BundleContent> items;
    int coins = 0;
    int diamonds = 0;
    bool hideIfContentPurchased = true;

    void VisitFields(engine::FieldArchive& a) {
        a("items", items);
        a("coins", coins);
        a("diamonds", diamonds);
        a("hideIfContentPurchased", hideIfContentPurchased);
    }
};

// A window in hours after the app's first start.
struct SpecialOfferTime {
    int hoursStart = 0;
    int hoursEnd = 0;

    engine::TimeSpan start() const { return engine::TimeSpan::FromHours(hoursStart); }
    engine::TimeSpan end() const { return engine::TimeSpan::FromHours(hoursEnd); }
    // After the window: the minimum span; before it: negative (time until it opens, negated);
    // inside: the time left.
    engine::TimeSpan GetTimeLeft(engine::TimeSpan sinceFirstStart) const;

    void VisitFields(engine::FieldArchive& a) {
        a("hoursStart", hoursStart);
        a("hoursEnd", hoursEnd);
    }
};

struct AdvertInfo {
    std::string editorHint;
    AdvertType type = AdvertType::undef;
    std::string valueID;
    CurrencyType valueCurrencyType = CurrencyType::undef;
    CurrencyType valueContentType = CurrencyType::undef;
    std::string locaID;

    void VisitFields(engine::FieldArchive& a) {
        a("editorHint", editorHint);
        a("type", type);
        a("valueID", valueID);
        a("valueCurrencyType", valueCurrencyType);
        a("valueContentType", valueContentType);
        a("locaID", locaID);
    }
};

struct SkuData {
    std::string skuApple;
    std::string skuAmazon;
    std::string skuGoogle;
    std::string skuWindows;

    const std::string& GetID() const { return skuGoogle; }

    void VisitFields(engine::FieldArchive& a) {
        a("skuApple", skuApple);
        a("skuAmazon", skuAmazon);
        a("skuGoogle", skuGoogle);
        a("skuWindows", skuWindows);
    }
};

class IapItem {
public:
    // Authored.
    std::string id;
    int subCategory = 0;
    std::string icon;            // picture resource path
    std::string screenshot;      // picture resource path
    std::string previewTemplate; // template path of the 3D preview
    int studioSet = 0;
    std::string locaIdTitle;
    std::string locaIdDescription;
    int priority = 0;
    IapType type = IapType::standard;
    Contents contents;
    std::vector<SpecialOfferTime> specialOfferTimes;
    std::vector<SpecialOfferTime> hideTimes;
    std::vector<AdvertInfo> advertInfos;
    int priceCoins = 0;
    int priceDiamonds = 0;
    bool hideWhenPurchased = false;
    bool hideStorePrice = false;
    bool hidden = false;
    bool consumable = false;
    bool locked = false;
    bool requestPopup = true;
    SkuData sku;

    // Run time.
    std::string price; // the store's localised price text
    engine::Decimal priceValue;
    std::string currency; // ISO code
    bool isDuplicate = false;
    std::vector<IapItem*> siblings; // not owned
    bool isNew = true;
    int sortValue = 0;

    void VisitFields(engine::FieldArchive& a);

    Availability GetAvailability() const;
    engine::TimeSpan GetTimeLeft() const;
    int GetOfferPhase() const;
    // The item itself or, for bundles, one of its contents.
    bool Contains(std::string_view otherId) const;
    bool HasIdOrSku(std::string_view otherId) const;
    // Higher sortValue first.
    static bool Compare(const IapItem& a, const IapItem& b) { return a.sortValue > b.sortValue; }
    void SetSortMalus(int malus) { sortValue = priority - malus; }

    CurrencyType firstCurrencyType() const;
    engine::Decimal firstCurrencyValue() const;
    std::string firstCurrencyString() const;
    bool isPurchasableForCoins() const { return priceCoins > 0; }
    bool isPurchasableForDiamonds() const { return priceDiamonds > 0; }
    bool isPurchasableForMoney() const { return !sku.skuGoogle.empty() && !hideStorePrice; }
    int CountContent(CurrencyType type) const;
    engine::Decimal GetPrice(CurrencyType type) const;
    // Price in `currency` per unit of `content`; none for a zero count (no badge then).
    std::optional<engine::Decimal> GetPricePerUnit(CurrencyType currency, CurrencyType content) const;
    // Also copies them to the duplicates of a primary item.
    void SetPricingInfos(engine::Decimal value, const std::string& text, const std::string& currencyCode);
    void MarkAsDuplicate(IapItem& primary);
    void AddDuplicate(IapItem& duplicate);

    // Display texts through the game's text lookup.
    std::string GetTitle() const;
    std::string GetDescription() const;
};

} // namespace Store
