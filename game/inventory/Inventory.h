#pragma once
// The player's boosters: one stack per configured kind, kept in the key-value store, and the
// boosters chosen for the next run. One component per app, on a persistent object beside the
// game state; it publishes itself as `instance` when it is created (before its first frame) and
// everything else is reached through the class, so the riding screen, the booster screens and the
// reward collection need no reference to it. The stacks and the selection are class-wide and
// are rebuilt by the next inventory that is created; without an inventory every query answers
// with an empty placeholder item and changes nothing.
//
// It offers the game state its IInventory link (save, item lookup, rewards) in the world's
// services while it lives.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IInventory.h"
#include "game/inventory/Item.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Inventory : public engine::Component {
public:
    using TrackingParameters = std::vector<std::pair<std::string, std::string>>;

    // Authored: the booster kinds in display order, the bonus of a category nothing of which is
    // selected, and an icon the logic does not use.
    std::vector<Item> items;
    std::vector<CategoryStandardValue> standardValues;
    std::string defaultIcon;

    void VisitFields(engine::FieldArchive& a) override;
    // Before the screens that read the stacks when they are created.
    int ExecutionOrder() const override { return -60; }

    static Inventory* instance() { return s_instance; }

    // Kinds of the configured items in `items` order, and their distinct categories in the
    // order they first appear.
    static const std::vector<Item::Type>& itemTypes() { return s_types; }
    static const std::vector<Item::Category>& itemCategories() { return s_categories; }
    // The items of one category in Item::Type order (empty for values outside the table).
    static const std::vector<const Item*>& itemsInCategory(Item::Category category);

    // The slot of that kind (a placeholder without id for an unconfigured kind or a value
    // outside the table); never null.
    static Item& GetItem(Item::Type type);
    // The first configured slot with that id; null when none has it.
    static Item* GetItem(std::string_view id);

    static void Add(Item::Type type, int32_t count);
    // A reward that arrived: adds `count` to the item with that id and raises OnChanged; an id
    // that names no item adds nothing. `last` is not used.
    static void Add(const std::string& id, int32_t count, bool last);
    // Takes one of that kind; raises OnChanged when there was one.
    static bool Use(Item::Type type);

    // The boosters chosen for the next run.
    static void SetSelected(std::vector<Item::Type> selection);
    static void ResetSelected();
    static const std::vector<Item::Type>& GetActiveBonuses() { return s_selectedForUse; }
    static bool IsActive(Item::Type type);
    // The value of the first selected kind of that category (even if its stack was empty),
    // else the category's standard value, else 0.
    static int32_t GetBonus(Item::Category category);
    // Consumes one of each selected kind that has stock ("BoosterUsed" for each); the selection
    // stays as it is.
    static void UseSelected();
    // Consumes one of each of these kinds that has stock, as UseSelected does.
    static void UseBoosters(const std::vector<Item::Type>& types);

    static void Load();
    static void Save();

    // After a stack changed through the inventory, with the kind.
    static engine::Event<Item::Type>& OnChanged() { return s_onChanged; }
    // Analytics events ("BoosterUsed"); the game forwards them to its tracker.
    static engine::Event<const std::string&, const TrackingParameters&>& OnTrackingEvent() {
        return s_onTrackingEvent;
    }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    class Link;

    void Start();
    static void ClearClassState();
    static bool InTable(Item::Type type) {
        return static_cast<int>(type) >= 0 && static_cast<int>(type) < Item::kTypeCount;
    }

    static inline Inventory* s_instance = nullptr;
    static inline std::array<Item, Item::kTypeCount> s_itemsSorted{};
    static inline std::vector<Item::Type> s_types;
    static inline std::vector<Item::Category> s_categories;
    static inline std::array<std::vector<const Item*>, Item::kCategoryCount> s_itemsInCategories{};
    static inline std::vector<Item::Type> s_selectedForUse;
    static inline engine::Event<Item::Type> s_onChanged;
    static inline engine::Event<const std::string&, const TrackingParameters&> s_onTrackingEvent;

    std::unique_ptr<IInventory> m_link;
    std::unique_ptr<engine::KeyValueStore> m_ownStore;
    engine::KeyValueStore* m_store = nullptr;
    bool m_duplicate = false;
};
