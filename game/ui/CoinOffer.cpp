/*
 * Offers one store item for in-game currency through popups: it picks the currency, checks the
 * price and balance, and asks the player before buying.
 */
#include "game/ui/CoinOffer.h"

#include "engine/core/World.h"
#include "game/core/services/IStoreLink.h"
#include "game/services/LocaFormat.h"
#include "game/services/LocaManager.h"
#include "game/ui/UIManager.h"

namespace UISystem {

void OfferForCoins(engine::World& world, const std::string& storeId, const CoinOfferTexts& texts,
                   std::function<void()> bought) {
    IStoreLink* store = world.services().Get<IStoreLink>();
    // A missing store and an unknown item both give default facts, so the single test below covers
    // them.
    const StoreItemFacts facts =
        store ? store->FindItem(storeId).value_or(StoreItemFacts{}) : StoreItemFacts{};
    // Coins win when both prices are set: 10 coins and 5 diamonds asks for 10 coins. Diamonds are
    // used only without a coin price and with a text for having too few.
    const bool diamonds = facts.priceCoins <= 0 && facts.priceDiamonds > 0 && !texts.needDiamonds.empty();
    const int32_t price = diamonds ? facts.priceDiamonds : facts.priceCoins;
    if (!store || price <= 0) {
        UIManager::ShowPopup(PopupType::simpleText, LocaManager::GetString(texts.notForSale), {});
        return;
    }
    const std::string costs = std::to_string(price);
    // A balance equal to the price is enough.
    if ((diamonds ? store->diamonds() : store->coins()) < price) {
        UIManager::ShowPopup(
            PopupType::simpleText,
            ReplacePlaceholder(LocaManager::GetString(diamonds ? texts.needDiamonds : texts.needCoins),
                               "%COSTS%", costs),
            {});
        return;
    }
    // The answer comes after this function has returned, so the handler holds copies of the id and
    // callback; the world is only pointed to and must outlive the popup.
    engine::World* w = &world;
    UIManager::ShowPopup(
        PopupType::simpleRequest,
        ReplacePlaceholder(
            LocaManager::GetString(diamonds ? "CONFIRM_BUY_FOR_DIAMONDS" : "CONFIRM_BUY_FOR_COINS"),
            "%COSTS%", costs),
        [w, storeId, diamonds, bought = std::move(bought)](PopupRetval answer, const PopupRetData&) {
            if (answer != PopupRetval::yes) return ClosePopupRetval::std;
            // The store may have gone with a scene change while the question was open.
            if (IStoreLink* s = w->services().Get<IStoreLink>()) {
                if (diamonds)
                    s->BuyForDiamonds(storeId);
                else
                    s->BuyForCoins(storeId);
            }
            if (bought) bought();
            return ClosePopupRetval::std;
        });
}

} // namespace UISystem
