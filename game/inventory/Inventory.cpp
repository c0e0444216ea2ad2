/*
 * Keeps the booster stacks in a class-wide table with one slot per kind, filled from the authored
 * items of the first inventory created. Start checks the items, builds the lists by category and
 * loads the stacks from the key-value store; only then is the link offered to the world. Adding
 * and using go through Item, which saves its own stack, and then raise the change event. The
 * selection for a run is a separate list of kinds that neither reserves nor checks stock.
 */
#include "game/inventory/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

#include <algorithm>

// The game state's view of the inventory: saving with the game, the reward lookup and the
// arrival of a booster reward.
class Inventory::Link : public IInventory {
public:
    void Save() override { Inventory::Save(); }
    // Hands out copied facts rather than a pointer into the slots, so the result stays valid when
    // the slots are rebuilt.
    std::optional<InventoryItemFacts> FindItem(std::string_view id) const override {
        const Item* item = Inventory::GetItem(id);
        if (!item) return std::nullopt;
        return InventoryItemFacts{item->icon(), static_cast<int32_t>(item->type())};
    }
    void Add(const std::string& id, int32_t count, bool last) override { Inventory::Add(id, count, last); }
};

namespace {

// What a query answers for a kind outside the slots, or before any inventory started.
Item& Placeholder() {
    static Item placeholder;
    // Reset on each call, so whatever a caller wrote into the placeholder is gone at the next
    // query. All callers share the one object.
    placeholder = Item();
    return placeholder;
}

const std::vector<const Item*>& NoItems() {
    static const std::vector<const Item*> none;
    return none;
}

} // namespace

void Inventory::VisitFields(engine::FieldArchive& a) {
    a("items", items);
    a("standardValues", standardValues);
    a("defaultIcon", defaultIcon);
}

void Inventory::OnCreated() {
    if (s_instance && s_instance != this) {
        // A scene with an inventory was loaded again: the first one keeps the stacks.
        m_duplicate = true;
        engine::Log::Info("Inventory: an inventory is already running; the copy in '" + gameObject().name() +
                          "' stays idle");
        return;
    }
    // Only an object without a parent is marked as persistent here; one with a parent lasts as
    // long as that parent does.
    if (!gameObject().transform().parent()) world().DontDestroyOnLoad(gameObject());
    // Runs before the link is provided, so whoever finds the link sees loaded stacks.
    Start();
    m_link = std::make_unique<Link>();
    ProvideLink<IInventory>(world(), m_link.get());
}

void Inventory::OnDestroyed() {
    // An idle copy must leave without touching the class-wide state, which belongs to the running
    // inventory.
    if (m_duplicate || s_instance != this) return;
    WithdrawLink<IInventory>(world(), m_link.get());
    ClearClassState();
    s_instance = nullptr;
}

// Subscribers of both events are kept, so they go on hearing from the next inventory.
void Inventory::ClearClassState() {
    s_itemsSorted.fill(Item());
    s_types.clear();
    s_categories.clear();
    for (auto& list : s_itemsInCategories)
        list.clear();
    s_selectedForUse.clear();
}

void Inventory::Start() {
    // Set before the end of this method, because Load returns at once without an instance and
    // reads the store through it.
    s_instance = this;
    ClearClassState();

    std::array<bool, Item::kTypeCount> taken{};
    for (const Item& item : items) {
        const int slot = static_cast<int>(item.type());
        // Valid slots are 0 to 3, so undef passes while COUNT, which is 4, is refused.
        if (!InTable(item.type()) || item.type() == Item::Type::COUNT) {
            engine::Log::Error("inventory error - item type out of range:" + engine::ToString(item.type()));
            continue;
        }
        // The first item of a kind wins; later ones are logged and skipped.
        if (taken[slot]) {
            engine::Log::Error("inventory error - item type already set:" + engine::ToString(item.type()));
            continue;
        }
        const int category = static_cast<int>(item.category());
        if (category < 0 || category >= Item::kCategoryCount) {
            engine::Log::Error("inventory error - item category out of range:" +
                               engine::ToString(item.category()));
            continue;
        }
        taken[slot] = true;
        s_itemsSorted[slot] = item;
        s_types.push_back(item.type());
        if (std::find(s_categories.begin(), s_categories.end(), item.category()) == s_categories.end())
            s_categories.push_back(item.category());
    }
    // A second pass in slot order, so the lists do not depend on the authored order: big (3)
    // authored before small (2) still gives small, big. The pointers stay valid because the slots
    // are a fixed array.
    for (int slot = 0; slot < Item::kTypeCount; ++slot)
        if (taken[slot])
            s_itemsInCategories[static_cast<int>(s_itemsSorted[slot].category())].push_back(
                &s_itemsSorted[slot]);

    engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>();
    if (!store) {
        engine::Log::Warning("Inventory: no key-value store; boosters are kept for this run only");
        m_ownStore = engine::KeyValueStore::CreateInMemory();
        store = m_ownStore.get();
    }
    m_store = store;
    Load();
}

const std::vector<const Item*>& Inventory::itemsInCategory(Item::Category category) {
    const int index = static_cast<int>(category);
    if (index < 0 || index >= Item::kCategoryCount) return NoItems();
    return s_itemsInCategories[index];
}

Item& Inventory::GetItem(Item::Type type) {
    if (!s_instance || !InTable(type)) return Placeholder();
    // An unconfigured kind yields its real slot, holding a default item without id, not the shared
    // placeholder.
    return s_itemsSorted[static_cast<int>(type)];
}

Item* Inventory::GetItem(std::string_view id) {
    if (!s_instance) return nullptr;
    for (Item& item : s_itemsSorted)
        if (item.Is(id)) return &item;
    return nullptr;
}

void Inventory::Add(Item::Type type, int32_t count) {
    // The id check keeps counts out of unconfigured slots, whose stack has no key to be saved
    // under.
    if (!s_instance || !InTable(type) || GetItem(type).id().empty()) {
        engine::Log::Warning("Inventory.Add: no item of kind " + engine::ToString(type));
        return;
    }
    GetItem(type).Add(count);
    s_onChanged.Raise(type);
}

void Inventory::Add(const std::string& id, int32_t count, bool /*last*/) {
    Item* item = GetItem(id);
    if (!item) {
        engine::Log::Warning("Inventory.Add: no item with id " + id);
        return;
    }
    item->Add(count);
    s_onChanged.Raise(item->type());
}

bool Inventory::Use(Item::Type type) {
    if (!s_instance || !InTable(type)) return false;
    if (!GetItem(type).Use()) return false;
    s_onChanged.Raise(type);
    return true;
}

void Inventory::SetSelected(std::vector<Item::Type> selection) {
    s_selectedForUse = std::move(selection);
}

void Inventory::ResetSelected() {
    s_selectedForUse = {};
}

bool Inventory::IsActive(Item::Type type) {
    return std::find(s_selectedForUse.begin(), s_selectedForUse.end(), type) != s_selectedForUse.end();
}

// Values are not summed: if two selected kinds share the category with values 1 and 3, the one
// selected first decides.
int32_t Inventory::GetBonus(Item::Category category) {
    for (Item::Type type : s_selectedForUse) {
        const Item& item = GetItem(type);
        if (!item.id().empty() && item.category() == category) return item.value();
    }
    if (s_instance)
        for (const CategoryStandardValue& standard : s_instance->standardValues)
            if (standard.category() == category) return standard.value();
    return 0;
}

void Inventory::UseSelected() {
    // A copy: a handler of the events below may change the selection.
    const std::vector<Item::Type> selection = s_selectedForUse;
    UseBoosters(selection);
}

// A kind listed twice is taken twice while stock lasts: with one in stock, the second entry is
// skipped without events. The instance is checked on every turn because a handler may end the
// inventory. The list must not change while handlers run, which is why UseSelected passes a copy.
void Inventory::UseBoosters(const std::vector<Item::Type>& types) {
    for (Item::Type type : types) {
        if (!s_instance || !InTable(type) || !GetItem(type).Use()) continue;
        s_onTrackingEvent.Raise("BoosterUsed",
                                TrackingParameters{{"booster", std::string(engine::ToName(type))}});
        s_onChanged.Raise(type);
    }
}

// Overwrites the stacks in memory and raises no change event, so a display has to be refreshed
// separately.
void Inventory::Load() {
    if (!s_instance) return;
    for (Item& item : s_itemsSorted)
        item.Load(s_instance->m_store);
}

// Also writes stacks that were never changed. From then on the saved number counts, and a new
// authored default no longer reaches that stack.
void Inventory::Save() {
    if (!s_instance) return;
    for (const Item& item : s_itemsSorted)
        item.Save();
}
