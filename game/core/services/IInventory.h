#pragma once
// The booster inventory as the game state sees it (saving, item facts, crediting a reward).
// The inventory component provides it while it lives; the default knows no item.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct InventoryItemFacts {
    std::string icon;
    int32_t type = 0;
};

class IInventory {
public:
    virtual ~IInventory() = default;
    virtual void Save() = 0;
    virtual std::optional<InventoryItemFacts> FindItem(std::string_view id) const = 0;
    virtual void Add(const std::string& id, int32_t count, bool last) = 0;
};
