#pragma once
// One booster kind the player can own: its configured facts (authored on the inventory, in
// display order) and the run-time stack, which lives in the key-value store under
// "item_" + id. The inventory owns its items for the whole run of the app; panels, entries and
// reward records keep pointers to them. Not a component: a plain record with its own load/save.
#include "engine/core/EnumNames.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/PersistentKeys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

class Item {
public:
    // Indexes the inventory's slots; each kind may be configured once.
    enum class Type : int32_t {
        undef = 0,
        boosterTime = 1,
        boosterObstacleSmall = 2,
        boosterObstacleBig = 3,
        COUNT = 4
    };
    // What the value means in a run: seconds of frozen clock (boosterTime) or forgiven
    // obstacle faults (boosterObstacle). Also the riding screen's indicator slot.
    enum class Category : int32_t { undef = 0, boosterTime = 1, boosterObstacle = 2, COUNT = 3 };

    static constexpr int kTypeCount = static_cast<int>(Type::COUNT);
    static constexpr int kCategoryCount = static_cast<int>(Category::COUNT);
    static constexpr std::string_view kKeyPrefix = PersistentKeys::item.prefix;
    static constexpr std::string_view kValuePlaceholder = "%VALUE%";

    Item() = default;
    Item(std::string id, std::string loca, Type type, Category category, std::string icon,
         int32_t stackDefault, int32_t value, int32_t descriptionValueMulti = 1);

    // Run time: built by Load from the text id; the stack owned, never made negative here.
    std::string description;
    int32_t stack = 0;

    const std::string& id() const { return m_id; }
    const std::string& loca() const { return m_loca; }
    Type type() const { return m_type; }
    Category category() const { return m_category; }
    const std::string& icon() const { return m_icon; }
    int32_t value() const { return m_value; }
    int32_t stackDefault() const { return m_stackDefault; }
    int32_t descriptionValueMulti() const { return m_descriptionValueMulti; }
    // "item_" + id; empty for an item without id (a placeholder), which is never stored.
    std::string Key() const;

    // Reads the stack (default `stackDefault`) and builds the description; remembers the store
    // for later writes. Without a store the stack is the default and nothing is written.
    void Load(engine::KeyValueStore* store);
    void Save() const;
    void Add(int32_t count);
    // Takes one when there is one; false (and nothing changed) otherwise.
    bool Use();
    bool Is(std::string_view id) const { return !m_id.empty() && m_id == id; }
    // The description from the text id, "%VALUE%" replaced by value × factor.
    void BuildDescription();

    void VisitFields(engine::FieldArchive& a);

private:
    std::string m_id;
    std::string m_loca;
    Type m_type = Type::undef;
    Category m_category = Category::undef;
    std::string m_icon;
    int32_t m_stackDefault = 0;
    int32_t m_value = 0;
    int32_t m_descriptionValueMulti = 1;
    engine::KeyValueStore* m_store = nullptr;
};

constexpr auto EnumNameTable(Item::Type) {
    using enum Item::Type;
    return engine::EnumTable<Item::Type>({{undef, "undef"},
                                          {boosterTime, "boosterTime"},
                                          {boosterObstacleSmall, "boosterObstacleSmall"},
                                          {boosterObstacleBig, "boosterObstacleBig"},
                                          {COUNT, "COUNT"}});
}
constexpr auto EnumNameTable(Item::Category) {
    using enum Item::Category;
    return engine::EnumTable<Item::Category>({{undef, "undef"},
                                              {boosterTime, "boosterTime"},
                                              {boosterObstacle, "boosterObstacle"},
                                              {COUNT, "COUNT"}});
}
// Content writes both by name.
bool ParseEnumName(std::string_view text, Item::Type& out);
bool ParseEnumName(std::string_view text, Item::Category& out);
std::string_view EnumToName(Item::Type value);
std::string_view EnumToName(Item::Category value);

// The bonus a category gives when no booster of it is selected (authored on the inventory as
// "__category" and "__value").
class CategoryStandardValue {
public:
    CategoryStandardValue() = default;
    CategoryStandardValue(Item::Category category, int32_t value) : m_category(category), m_value(value) {}

    Item::Category category() const { return m_category; }
    int32_t value() const { return m_value; }
    void VisitFields(engine::FieldArchive& a) {
        a("__category", m_category);
        a("__value", m_value);
    }

private:
    Item::Category m_category = Item::Category::undef;
    int32_t m_value = 0;
};
