#pragma once
// The language table behind the game's text lookups: holds one loaded table and answers lookups
// by full key. Tests and tools may own their own instance; the game uses the process-wide one
// from ILocaManager::Instance().
#include "game/services/kestrin/ILocaManager.h"
#include "game/services/kestrin/LanguageTable.h"

namespace KestrinTools {

class LocaManager final : public ILocaManager, public ILocaEdit {
public:
    LocaManager() = default;

    const std::string& CurrentLocale() const override { return m_table.locale; }
    const std::string* operator[](std::string_view key) const override { return m_table.Find(key); }
    int NumEntries() const override { return m_table.NumEntries(); }
    // Both loaders empty the table first; on failure it stays empty and the reason is logged.
    bool Load(const std::string& filename) override;
    bool LoadFromText(std::string_view xmlBytes) override;
    std::string GetUsedCharacterSet() override;
    std::vector<std::string> GetKeys() const override;
    std::optional<std::vector<std::string>> GetKeys(std::string_view group) const override;

    std::string Save(const std::string& filename) override;
    std::string SaveToText() override;
    // Group part empty -> false. Existing group: with an id, set the entry (empty or absent
    // value removes it); without one, remove the group. New group: needs an id and a value.
    // Names that cannot be written back as XML element names are refused.
    bool Set(std::string_view key, std::optional<std::string_view> value) override;
    void InitNewLocaTable(std::string_view locale) override;
    std::vector<std::string> GetLocaGroupNames() const override;
    std::optional<std::vector<std::string>> GetLocaIDs(std::string_view groupName) const override;

    const LanguageTable& table() const { return m_table; }

private:
    LanguageTable m_table;
};

} // namespace KestrinTools
