/*
 * Implements a single booster record: its authored fields, its stack and its description text.
 * Load must come first, since it sets the stack, remembers the store for later writes and builds
 * the text. After that Add and Use change the stack and write it straight away, without waiting
 * for a save of the whole inventory.
 */
#include "game/inventory/Item.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/LocaManager.h"

#include <algorithm>
#include <limits>

namespace {

// On an unknown name `out` keeps its old value.
template <class E> bool ParseName(std::string_view text, E& out) {
    if (auto v = engine::ParseEnum<E>(text)) {
        out = *v;
        return true;
    }
    return false;
}

} // namespace

bool ParseEnumName(std::string_view text, Item::Type& out) {
    return ParseName(text, out);
}
bool ParseEnumName(std::string_view text, Item::Category& out) {
    return ParseName(text, out);
}
std::string_view EnumToName(Item::Type value) {
    return engine::ToName(value);
}
std::string_view EnumToName(Item::Category value) {
    return engine::ToName(value);
}

Item::Item(std::string id, std::string loca, Type type, Category category, std::string icon,
           int32_t stackDefault, int32_t value, int32_t descriptionValueMulti)
    : m_id(std::move(id)), m_loca(std::move(loca)), m_type(type), m_category(category),
      m_icon(std::move(icon)), m_stackDefault(stackDefault), m_value(value),
      m_descriptionValueMulti(descriptionValueMulti) {}

std::string Item::Key() const {
    return m_id.empty() ? std::string() : std::string(kKeyPrefix) + m_id;
}

// The stack and the description are left out because Load produces them.
void Item::VisitFields(engine::FieldArchive& a) {
    a("_id", m_id);
    a("_loca", m_loca);
    a("__type", m_type);
    a("__category", m_category);
    a("__icon", m_icon);
    a("__stackDefault", m_stackDefault);
    a("__value", m_value);
    a("descriptionValueMulti", m_descriptionValueMulti);
}

void Item::Load(engine::KeyValueStore* store) {
    m_store = store;
    // The default stands unless the store has an entry for the key. A saved 7 gives 7, a saved -3
    // gives 0, and an entry of another type falls back to the default.
    stack = m_stackDefault;
    const std::string key = Key();
    if (store && !key.empty()) {
        if (const auto saved = store->Get(key)) {
            // Only a value held as a 32-bit integer is accepted; a number stored as another type
            // counts as unreadable.
            const auto* number = std::get_if<int32_t>(&*saved);
            if (!number)
                engine::Log::Warning("Item.Load: the stack under \"" + key +
                                     "\" is not a whole number, using " + std::to_string(m_stackDefault));
            else if (*number < 0)
                engine::Log::Warning("Item.Load: negative stack " + std::to_string(*number) + " under \"" +
                                     key + "\", using 0");
            stack = number ? std::max(*number, 0) : m_stackDefault;
        }
    }
    BuildDescription();
}

void Item::BuildDescription() {
    // Without a text id the description stays as it was.
    if (m_loca.empty()) return;
    std::string text = LocaManager::GetString(m_loca);
    // In 64 bits: an authored value times its factor may not fit 32.
    const std::string number =
        std::to_string(static_cast<int64_t>(m_value) * static_cast<int64_t>(m_descriptionValueMulti));
    // The search goes on behind the inserted number, so inserted text is not scanned again. Value
    // 5 with factor 2 turns "%VALUE% or %VALUE%" into "10 or 10".
    for (size_t at = text.find(kValuePlaceholder); at != std::string::npos;
         at = text.find(kValuePlaceholder, at + number.size()))
        text.replace(at, kValuePlaceholder.size(), number);
    description = std::move(text);
}

void Item::Save() const {
    const std::string key = Key();
    // Without a store or an id the stack lives in memory only.
    if (m_store && !key.empty()) m_store->SetInt(key, stack);
}

void Item::Add(int32_t count) {
    // Rewards only ever add; a count that would leave the 32-bit range (or go below zero) is
    // held at the edge so the saved stack stays a sane number.
    const int64_t sum = static_cast<int64_t>(stack) + count;
    if (sum < 0 || sum > std::numeric_limits<int32_t>::max())
        engine::Log::Warning("Item.Add: " + std::to_string(count) + " to the stack " + std::to_string(stack) +
                             " of " + (m_id.empty() ? std::string("an item without id") : m_id) +
                             " is out of range");
    stack = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    Save();
}

bool Item::Use() {
    // Keeps the stack from going below zero and skips the write when nothing was taken.
    if (stack <= 0) return false;
    --stack;
    Save();
    return true;
}
