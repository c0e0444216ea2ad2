/*
 * Searches in list order: a missing or empty store entry falls back to the product's own id, and
 * an unknown product gives null.
 */
#include "engine/services/PurchaseService.h"

namespace engine {

const std::string& ProductDefinition::StoreId(std::string_view storeName) const {
    for (const auto& [store, storeId] : storeIds)
        if (store == storeName && !storeId.empty()) return storeId;
    return id;
}

const Product* PurchaseService::FindProduct(std::string_view id) const {
    for (const Product& p : products())
        if (p.definition.id == id) return &p;
    return nullptr;
}

} // namespace engine
