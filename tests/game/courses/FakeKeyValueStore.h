/*
 * Lets code written against engine::KeyValueStore run with no file or device behind it. Writes go
 * straight into one ordered map, and the typed getters read it through the private lookup and
 * check which type the stored value holds before returning it. Flush touches no data: it adds to a
 * counter that deletes leave as it is.
 */
#pragma once
// In-memory key-value store for course tests: keeps values by key and counts flushes, so tests
// can check that every statistics write is committed before the operation returns.
#include "engine/storage/KeyValueStore.h"

#include <map>

class FakeKeyValueStore : public engine::KeyValueStore {
public:
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override {
        const auto* v = Find(key);
        // No conversion between types: after SetFloat("k", 2.0f), GetInt("k", 7) gives 7, as it
        // does for an absent key.
        return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : fallback;
    }
    float GetFloat(std::string_view key, float fallback = 0.0f) const override {
        const auto* v = Find(key);
        return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
    }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        const auto* v = Find(key);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                            : std::string(fallback);
    }
    std::optional<engine::KeyValue> Get(std::string_view key) const override {
        const auto* v = Find(key);
        return v ? std::optional<engine::KeyValue>(*v) : std::nullopt;
    }
    bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }
    void SetInt(std::string_view key, int32_t value) override { m_values[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { m_values[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        m_values[std::string(key)] = std::string(value);
    }
    void DeleteKey(std::string_view key) override { m_values.erase(std::string(key)); }
    void DeleteAll() override { m_values.clear(); }
    bool Flush() override {
        ++m_flushes;
        return true;
    }
    int flushCount() const override { return m_flushes; }

    std::size_t size() const { return m_values.size(); }

private:
    // The pointer refers into the map, so it lasts until its key is deleted; null means the key is
    // absent.
    const engine::KeyValue* Find(std::string_view key) const {
        const auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &it->second;
    }

    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, engine::KeyValue, std::less<>> m_values;
    int m_flushes = 0;
};
