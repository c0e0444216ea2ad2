#include "engine/storage/MemoryKeyValueStore.h"

namespace engine {

namespace {
template <typename T> const T* Find(const MemoryKeyValueStore::ValueMap& values, std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}
} // namespace

// A key stored with another type than the one asked for reads as the fallback: the caller's
// default is the only safe answer, and converting would invent values the player never saved.
int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t fallback) const {
    const int32_t* value = Find<int32_t>(m_values, key);
    return value ? *value : fallback;
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(m_values, key);
    return value ? *value : fallback;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(m_values, key);
    return value ? *value : std::string(fallback);
}

std::optional<KeyValue> MemoryKeyValueStore::Get(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void MemoryKeyValueStore::Set(std::string_view key, KeyValue value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Marked dirty even when the key is unknown here: a row the file held but could not decode is
// not in the map, and deleting it must still reach the file.
void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void MemoryKeyValueStore::DeleteAll() {
    m_values.clear();
    m_dirty.clear();
    m_clearAll = true;
}

bool MemoryKeyValueStore::Flush() {
    if (m_clearAll || !m_dirty.empty()) {
        if (!CommitPending(PendingChanges{m_clearAll, m_dirty, m_values})) return false;
        m_dirty.clear();
        m_clearAll = false;
    }
    ++m_flushCount;
    return true;
}

bool MemoryKeyValueStore::CommitPending(const PendingChanges&) {
    return true;
}

std::unique_ptr<KeyValueStore> KeyValueStore::CreateInMemory() {
    return std::make_unique<MemoryKeyValueStore>();
}

} // namespace engine
