#pragma once
// The player's persistent key-value store: 32-bit integers, 32-bit floats and UTF-8 strings by
// case-sensitive key. Writes stay in memory until Flush() commits them in one transaction, so a
// killed game reopens with the last flushed state.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using KeyValue = std::variant<int32_t, float, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual std::optional<KeyValue> Get(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commits every pending change; returns false (and logs) when the commit failed.
    virtual bool Flush() = 0;
    virtual int flushCount() const = 0;
    // False while changes cannot reach the disk (the file could not be opened for writing, or
    // the last flush failed); the game then tells the player that progress is not being saved.
    virtual bool canSave() const { return true; }

    // A store on SQLite in WAL mode at `file`. A damaged file is moved aside with an error log
    // and a fresh store is started.
    static std::unique_ptr<KeyValueStore> OpenSqlite(const std::filesystem::path& file);
    // A store that lives in memory only (tests).
    static std::unique_ptr<KeyValueStore> CreateInMemory();
};

} // namespace engine
