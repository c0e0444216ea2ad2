#pragma once
// The language table as the game and the editing tools see it. The game reaches the one table
// through ILocaManager::Instance(); tools edit it through GetEditor(). Both hand out the same
// process-wide object, created on first use and alive until the process ends.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KestrinTools {

class ILocaEdit;

class ILocaManager {
public:
    virtual ~ILocaManager() = default;

    virtual const std::string& CurrentLocale() const = 0;
    // Text by full key (group + "." + id), or null when absent.
    virtual const std::string* operator[](std::string_view key) const = 0;
    virtual int NumEntries() const = 0;
    virtual bool Load(const std::string& filename) = 0;
    virtual bool LoadFromText(std::string_view xmlBytes) = 0;
    virtual std::string GetUsedCharacterSet() = 0;
    virtual std::vector<std::string> GetKeys() const = 0;
    virtual std::optional<std::vector<std::string>> GetKeys(std::string_view group) const = 0;

    const std::string* Find(std::string_view key) const { return (*this)[key]; }

    static ILocaManager* Instance();
    // Null until Instance() has been called once.
    static ILocaEdit* GetEditor();
};

class ILocaEdit {
public:
    virtual ~ILocaEdit() = default;

    // Writes the file; returns the character set written with it (empty when writing failed).
    virtual std::string Save(const std::string& filename) = 0;
    virtual std::string SaveToText() = 0;
    // Inserts, overwrites or removes one entry, or removes a whole group; see LocaManager.
    virtual bool Set(std::string_view key, std::optional<std::string_view> value) = 0;
    virtual void InitNewLocaTable(std::string_view locale) = 0;
    virtual std::vector<std::string> GetLocaGroupNames() const = 0;
    virtual std::optional<std::vector<std::string>> GetLocaIDs(std::string_view groupName) const = 0;
    virtual const std::string* operator[](std::string_view key) const = 0;
};

} // namespace KestrinTools
