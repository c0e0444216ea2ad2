#pragma once
// PurchaseData: the record handed to purchase listeners, one per bought (or re-announced) item
// or bundle content. An immutable value built by the store.
#include "game/store/StoreTypes.h"

#include <string>

namespace Store {

class PurchaseData {
public:
    explicit PurchaseData(std::string id, int amount = 1);
    // A money purchase when `currencyText` is not empty.
    PurchaseData(std::string id, std::string sku, std::string currencyText, float price, int amount,
                 int phase, int containedCoins, int containedDiamonds);
    // An in-game purchase (or a grant, for `undef`).
    PurchaseData(std::string id, std::string sku, CurrencyType type, float price, int amount, int phase,
                 int containedCoins, int containedDiamonds);

    const std::string& id() const { return m_id; }
    const std::string& sku() const { return m_sku; }
    const std::string& currency() const { return m_currency; }
    float price() const { return m_price; }
    int amount() const { return m_amount; }
    bool purchase() const { return m_purchase; }
    CurrencyType currencyType() const { return m_currencyType; }
    int phase() const { return m_phase; }
    int containedCoins() const { return m_containedCoins; }
    int containedDiamonds() const { return m_containedDiamonds; }

private:
    std::string m_id;
    std::string m_sku;
    std::string m_currency;
    float m_price = 0.0f;
    int m_amount = 1;
    bool m_purchase = false;
    CurrencyType m_currencyType = CurrencyType::undef;
    int m_phase = -1;
    int m_containedCoins = -1;
    int m_containedDiamonds = -1;
};

} // namespace Store
