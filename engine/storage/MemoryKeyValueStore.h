#pragma once
// MemoryKeyValueStore: the key-value store's working copy. Every read and write goes to an
// in-memory map; changes are remembered as pending until Flush() hands them to CommitPending().
// On its own it is the store of tests and of runs without a player's folder (the commit always
// succeeds); the SQLite store derives from it and commits to its file. Owned by whoever opened it;
// lives as long as the game session.
#include "engine/storage/KeyValueStore.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace engine {

class MemoryKeyValueStore : public KeyValueStore {
public:
    using ValueMap = std::map<std::string, KeyValue, std::less<>>;

    MemoryKeyValueStore() = default;
    explicit MemoryKeyValueStore(ValueMap initial) : m_values(std::move(initial)) {}

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    std::optional<KeyValue> Get(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Flush() override;
    int flushCount() const override { return m_flushCount; }

    // Number of keys changed or deleted since the last successful flush (plus one for a pending
    // DeleteAll), so the platform can skip a flush with nothing to write.
    size_t pendingCount() const { return m_dirty.size() + (m_clearAll ? 1 : 0); }
    const ValueMap& values() const { return m_values; }

protected:
    // What Flush() must make durable: when clearAll is set every stored key goes first, then each
    // dirty key is written with its current value, or deleted when `values` no longer has it.
    struct PendingChanges {
        bool clearAll;
        const std::set<std::string, std::less<>>& dirty;
        const ValueMap& values;
    };
    // Returns false when nothing was committed; the changes then stay pending for the next flush.
    virtual bool CommitPending(const PendingChanges& changes);

private:
    void Set(std::string_view key, KeyValue value);

    ValueMap m_values;
    std::set<std::string, std::less<>> m_dirty;
    bool m_clearAll = false;
    int m_flushCount = 0;
};

} // namespace engine
