/*
 * Answers what an item costs, what it contains and whether it can be bought now. Time checks
 * combine the item's authored windows with the time since the first start, which IngameStore
 * keeps; purchase limits come from its item data callback. Prices in money arrive later through
 * SetPricingInfos, which a primary item passes on to the items that share its product id.
 */
#include "game/store/IapItem.h"

#include "engine/core/Log.h"
#include "game/store/IngameStore.h"

namespace Store {

using engine::Decimal;
using engine::TimeSpan;

engine::TimeSpan SpecialOfferTime::GetTimeLeft(TimeSpan t) const {
    // For a window from 24 to 48 hours, 10 hours gives minus 14, 30 hours gives 18 and 50 hours
    // gives the minimum. Exactly 48 hours gives zero, which callers treat as closed.
    if (t > end()) return TimeSpan::MinValue();
    if (t < start()) return t - start();
    return end() - t;
}

void IapItem::VisitFields(engine::FieldArchive& a) {
    // The quoted names are the keys in the authored content, so renaming one here means changing
    // the content as well.
    a("id", id);
    a("subCategory", subCategory);
    a("icon", icon);
    a("screenshot", screenshot);
    a("previewTemplate", previewTemplate);
    a("studioSet", studioSet);
    a("locaIdTitle", locaIdTitle);
    a("locaIdDescription", locaIdDescription);
    a("priority", priority);
    a("type", type);
    a("contents", contents);
    a("specialOfferTimes", specialOfferTimes);
    a("hideTimes", hideTimes);
    a("advertInfos", advertInfos);
    a("priceCoins", priceCoins);
    a("priceDiamonds", priceDiamonds);
    a("hideWhenPurchased", hideWhenPurchased);
    a("hideStorePrice", hideStorePrice);
    a("hidden", hidden);
    a("consumable", consumable);
    a("locked", locked);
    a("requestPopup", requestPopup);
    a("sku", sku);
    // The sort value is not authored. It starts as the priority and SetSortMalus lowers it later,
    // so a read has to set it again.
    if (a.reading()) sortValue = priority;
}

TimeSpan IapItem::GetTimeLeft() const {
    const TimeSpan t = IngameStore::TimeSinceAppInstalled();
    // An open hide window wins over any offer window, so this check has to come first.
    for (const auto& hide : hideTimes)
        if (hide.GetTimeLeft(t) > TimeSpan::Zero()) return TimeSpan::Zero();
    // No offer windows means the item is offered without end; the maximum span stands for that.
    if (specialOfferTimes.empty()) return TimeSpan::MaxValue();
    for (const auto& offer : specialOfferTimes) {
        const TimeSpan left = offer.GetTimeLeft(t);
        // The first open window in authored order decides, even when a later one that overlaps it
        // lasts longer.
        if (left > TimeSpan::Zero()) return left;
    }
    return TimeSpan::Zero();
}

int IapItem::GetOfferPhase() const {
    if (specialOfferTimes.empty()) return 0;
    const TimeSpan t = IngameStore::TimeSinceAppInstalled();
    int phase = 0;
    // Counts the hide windows that have not begun. With starts at 24 and 72 hours the result is 2
    // at 10 hours, 1 at 30 and 0 from 72 on.
    for (const auto& hide : hideTimes)
        if (t < hide.start()) ++phase;
    return phase;
}

Availability IapItem::GetAvailability() const {
    // The order of the checks decides which reason is reported: a hidden item is hidden even when
    // its offer has expired, and an expired one is not reported as locked.
    if (hidden) return Availability::hidden;
    if (GetTimeLeft() <= TimeSpan::Zero()) return Availability::expired;
    const auto& itemData = IngameStore::itemDataCallback;
    if (!itemData) return Availability::undef;
    int current = 0;
    // Stays at -1 if the callback sets no limit. The tests below need a value above 0, so 0 and
    // negative values both mean unlimited.
    int max = -1;
    TimeSpan timeLeft = TimeSpan::MaxValue();
    itemData(id, current, max, timeLeft);
    if (timeLeft <= TimeSpan::Zero()) return Availability::expired;
    if (locked) return Availability::locked;
    if (max > 0 && current >= max) return Availability::maxPurchased;
    if (type != IapType::bundle) return Availability::available;
    for (const auto& content : contents.items) {
        // Reset for each content, so a value the callback leaves unset does not carry over from
        // the entry before.
        current = 0;
        max = -1;
        timeLeft = TimeSpan::MaxValue();
        itemData(content.id, current, max, timeLeft);
        if (timeLeft <= TimeSpan::Zero()) return Availability::expired;
        // One content at its limit blocks the whole bundle, even if the others could still be
        // bought.
        if (max > 0 && current >= max) return Availability::maxPurchased;
    }
    return Availability::available;
}

bool IapItem::Contains(std::string_view otherId) const {
    if (id == otherId) return true;
    if (type != IapType::bundle) return false;
    for (const auto& content : contents.items)
        if (content.id == otherId) return true;
    return false;
}

bool IapItem::HasIdOrSku(std::string_view otherId) const {
    // Items without a product id have an empty one, so an empty search text would match them all
    // without the first test.
    return !otherId.empty() && (id == otherId || sku.skuGoogle == otherId);
}

CurrencyType IapItem::firstCurrencyType() const {
    // Coins come before diamonds and diamonds before money, so an item priced at 500 coins and 20
    // diamonds shows 500 coins.
    if (priceCoins > 0) return CurrencyType::coins;
    if (priceDiamonds > 0) return CurrencyType::diamonds;
    return CurrencyType::money;
}

Decimal IapItem::firstCurrencyValue() const {
    return GetPrice(firstCurrencyType());
}

std::string IapItem::firstCurrencyString() const {
    switch (firstCurrencyType()) {
    case CurrencyType::coins:
        return std::to_string(priceCoins);
    case CurrencyType::diamonds:
        return std::to_string(priceDiamonds);
    default:
        return price;
    }
}

int IapItem::CountContent(CurrencyType t) const {
    switch (t) {
    case CurrencyType::coins:
        return contents.coins;
    case CurrencyType::diamonds:
        return contents.diamonds;
    case CurrencyType::items: {
        // Summed in 64 bits and clamped, because several large amounts could exceed an int.
        int64_t sum = 0;
        for (const auto& c : contents.items)
            sum += c.amount;
        return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    default:
        engine::Log::Error("IapItem.GetContentCount: type " + engine::ToString(t) + " selected!");
        return 0;
    }
}

Decimal IapItem::GetPrice(CurrencyType t) const {
    switch (t) {
    case CurrencyType::money:
        return priceValue;
    case CurrencyType::coins:
        return Decimal(priceCoins);
    case CurrencyType::diamonds:
        return Decimal(priceDiamonds);
    default:
        engine::Log::Error("IapItem.GetPrice: type " + engine::ToString(t) + " selected!");
        return Decimal(0);
    }
}

std::optional<Decimal> IapItem::GetPricePerUnit(CurrencyType currencyType, CurrencyType content) const {
    const int count = CountContent(content);
    // Avoids a division by zero. A content type that CountContent does not know also counts as 0
    // and ends here. A price of 300 coins for 20 diamonds gives 15.
    if (count == 0) return std::nullopt;
    return Decimal::Divide(GetPrice(currencyType), Decimal(count));
}

void IapItem::SetPricingInfos(Decimal value, const std::string& text, const std::string& currencyCode) {
    priceValue = value;
    price = text;
    currency = currencyCode;
    // For a duplicate the siblings list holds its primary, so copying on from there would write
    // the price back to it.
    if (isDuplicate) return;
    for (IapItem* duplicate : siblings) {
        duplicate->priceValue = value;
        duplicate->price = text;
        duplicate->currency = currencyCode;
    }
}

void IapItem::MarkAsDuplicate(IapItem& primary) {
    isDuplicate = true;
    // Replaces the list, as a duplicate has exactly one primary. The primary's own list is filled
    // by AddDuplicate, and both calls are needed to link the pair.
    siblings.assign(1, &primary);
}

void IapItem::AddDuplicate(IapItem& duplicate) {
    siblings.push_back(&duplicate);
}

std::string IapItem::GetTitle() const {
    return IngameStore::GetText(locaIdTitle);
}

std::string IapItem::GetDescription() const {
    return IngameStore::GetText(locaIdDescription);
}

} // namespace Store
