/*
 * Builds the purchase record; the longer constructors work out the currency fields from the one
 * currency value they receive.
 */
#include "game/store/PurchaseData.h"

#include <utility>

namespace Store {

// Sets no currency, price or phase, so the header's defaults stand and purchase() is false.
PurchaseData::PurchaseData(std::string id, int amount) : m_id(std::move(id)), m_amount(amount) {}

// The flags read m_currency, not the moved-from parameter, which works because m_currency is
// declared before them.
PurchaseData::PurchaseData(std::string id, std::string sku, std::string currencyText, float price, int amount,
                           int phase, int containedCoins, int containedDiamonds)
    : m_id(std::move(id)), m_sku(std::move(sku)), m_currency(std::move(currencyText)), m_price(price),
      m_amount(amount), m_purchase(!m_currency.empty()),
      m_currencyType(m_currency.empty() ? CurrencyType::undef : CurrencyType::money), m_phase(phase),
      m_containedCoins(containedCoins), m_containedDiamonds(containedDiamonds) {}

// Only coins and diamonds get a currency text; money leaves it empty although purchase() is true.
PurchaseData::PurchaseData(std::string id, std::string sku, CurrencyType type, float price, int amount,
                           int phase, int containedCoins, int containedDiamonds)
    : m_id(std::move(id)), m_sku(std::move(sku)),
      m_currency(type == CurrencyType::diamonds ? "diamonds" : (type == CurrencyType::coins ? "coins" : "")),
      m_price(price), m_amount(amount), m_purchase(type != CurrencyType::undef), m_currencyType(type),
      m_phase(phase), m_containedCoins(containedCoins), m_containedDiamonds(containedDiamonds) {}

} // namespace Store
