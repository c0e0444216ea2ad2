/*
 * Answers text lookups from one loaded table and lets tools edit that same table. Loading replaces
 * m_table as a whole; Set changes single entries or groups and clears the cached character set,
 * which GetUsedCharacterSet or a save computes again. Saving turns the table into text and swaps
 * it in through a temporary file. The shared instance is created by ILocaManager::Instance, and
 * GetEditor hands out the same object through its editing interface.
 */
#include "game/services/kestrin/LocaManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace KestrinTools {

namespace {

// Stays null until Instance has run for the first time; until then GetEditor returns null.
LocaManager*& SharedTable() {
    static LocaManager* table = nullptr;
    return table;
}

struct KeyParts {
    std::string_view group;
    std::optional<std::string_view> id;
};

// The parts are views into key and are valid only as long as the caller's text. "menu.play.x"
// gives group menu and id play; "menu" gives no id, while "menu." gives an empty one, which Set
// treats as no id.
KeyParts SplitKey(std::string_view key) {
    const std::size_t split = key.find(LanguageTable::kKeySplitter);
    if (split == std::string_view::npos) return {key, std::nullopt};
    std::string_view id = key.substr(split + 1);
    return {key.substr(0, split), id.substr(0, id.find(LanguageTable::kKeySplitter))};
}

} // namespace

ILocaManager* ILocaManager::Instance() {
    // Never destroyed: lookups may come from other objects' destructors at exit.
    static LocaManager* const table = new LocaManager();
    SharedTable() = table;
    return table;
}

ILocaEdit* ILocaManager::GetEditor() {
    return SharedTable();
}

bool LocaManager::LoadFromText(std::string_view xmlBytes) {
    m_table = LanguageTable{};
    LanguageTableParse parsed = ParseLanguageTable(xmlBytes);
    // Logged before the result is checked, so warnings also appear for input that is refused.
    for (const auto& warning : parsed.warnings)
        engine::Log::Warning("LocaManager.LoadFromText: " + warning);
    if (!parsed.table) {
        engine::Log::Error("LocaManager.LoadFromText: " + parsed.error);
        return false;
    }
    m_table = std::move(*parsed.table);
    return true;
}

bool LocaManager::Load(const std::string& filename) {
    m_table = LanguageTable{};
    const std::optional<std::string> bytes =
        engine::PlayerFolder::ReadAllText(filename, kMaxLanguageTableBytes);
    if (!bytes) {
        engine::Log::Error("LocaManager.Load: cannot read " + filename);
        return false;
    }
    return LoadFromText(*bytes);
}

std::string LocaManager::GetUsedCharacterSet() {
    // A set read from the file is returned as it is; an empty one is computed here and kept until
    // an edit clears it.
    if (m_table.usedCharacters.empty()) m_table.usedCharacters = m_table.CollectUniqueCharacters();
    return m_table.usedCharacters;
}

std::vector<std::string> LocaManager::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(m_table.NumEntries()));
    for (const auto& group : m_table.groups()) {
        for (const auto& entry : group.entries())
            keys.push_back(group.group() + LanguageTable::kKeySplitter + entry.first);
    }
    return keys;
}

std::optional<std::vector<std::string>> LocaManager::GetKeys(std::string_view group) const {
    const LocaGroup* found = m_table.FindGroup(group);
    if (!found) return std::nullopt;
    return found->GetIDs();
}

std::string LocaManager::SaveToText() {
    m_table.usedCharacters = m_table.CollectUniqueCharacters();
    return WriteLanguageTable(m_table);
}

std::string LocaManager::Save(const std::string& filename) {
    const std::string text = SaveToText();
    // Write beside the target and rename, so a failed write never leaves half a table.
    const std::filesystem::path target(filename);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        // The enclosing block closes the file before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            engine::Log::Error("LocaManager.Save: cannot write " + filename);
            return {};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        engine::Log::Error("LocaManager.Save: cannot write " + filename + ": " + ec.message());
        // This call overwrites ec, so the rename's message has to be logged first.
        std::filesystem::remove(temp, ec);
        return {};
    }
    // Also empty when the table holds no text, so an empty result alone does not prove a failure.
    return m_table.usedCharacters;
}

bool LocaManager::Set(std::string_view key, std::optional<std::string_view> value) {
    const KeyParts parts = SplitKey(key);
    if (parts.group.empty()) return false;
    const bool hasId = parts.id && !parts.id->empty();
    const bool hasValue = value && !value->empty();
    // Checked before any change, so a refused name leaves the table as it was.
    if (!IsValidKeyPart(parts.group) || (hasId && !IsValidKeyPart(*parts.id))) return false;

    if (LocaGroup* group = m_table.FindGroup(parts.group)) {
        if (hasId) {
            group->Set(*parts.id, hasValue ? *value : std::string_view{});
        } else {
            m_table.RemoveGroup(parts.group);
        }
        m_table.usedCharacters.clear();
        return true;
    }
    // Removing something from a group that does not exist reports false and creates nothing.
    if (!hasValue || !hasId) return false;
    LocaGroup group{std::string(parts.group)};
    group.Add(std::string(*parts.id), std::string(*value));
    m_table.AddGroup(std::move(group));
    m_table.usedCharacters.clear();
    return true;
}

void LocaManager::InitNewLocaTable(std::string_view locale) {
    m_table = LanguageTable{};
    m_table.locale = std::string(locale);
}

std::vector<std::string> LocaManager::GetLocaGroupNames() const {
    std::vector<std::string> names;
    for (const auto& group : m_table.groups())
        names.push_back(group.group());
    return names;
}

std::optional<std::vector<std::string>> LocaManager::GetLocaIDs(std::string_view groupName) const {
    return GetKeys(groupName);
}

} // namespace KestrinTools
