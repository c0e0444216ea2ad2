#pragma once
// One named group of a language table: entry id -> text, kept in the order the entries were
// added so a saved table reads like the one that was loaded. Owned by its LanguageTable; lives
// as long as the table holds it.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace KestrinTools {

class LocaGroup {
public:
    explicit LocaGroup(std::string group);

    const std::string& group() const { return m_group; }

    // The entry's text, or null when the group has no such id.
    const std::string* Find(std::string_view id) const;
    const std::string* operator[](std::string_view id) const { return Find(id); }

    // Adds a new entry; false (and nothing changes) when the id is already there.
    bool Add(std::string id, std::string text);
    // Inserts or overwrites; an empty value removes the entry.
    void Set(std::string_view id, std::string_view value);

    std::vector<std::string> GetIDs() const;
    int NumEntries() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

    // Appends every code point of every text that `seen` does not hold yet.
    void CollectUniqueCharacters(std::vector<char32_t>& builder, std::unordered_set<char32_t>& seen) const;

private:
    void Reindex();

    std::string m_group;
    std::vector<std::pair<std::string, std::string>> m_entries;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> m_index;
};

} // namespace KestrinTools
