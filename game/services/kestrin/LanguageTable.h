#pragma once
// A language table as data: the locale id of its file, the groups of texts in file order and
// the character set the file carried. ParseLanguageTable is the one reader of table bytes; it is
// pure and bounded so it can be fed anything (packaged files, edits, the fuzzer).
#include "game/services/kestrin/LocaGroup.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace KestrinTools {

class LanguageTable {
public:
    // A full key is group name + kKeySplitter + entry id.
    static constexpr char kKeySplitter = '.';

    std::string locale;         // the root's "id" attribute
    std::string usedCharacters; // as read from the file; empty when it had none

    const LocaGroup* FindGroup(std::string_view name) const;
    LocaGroup* FindGroup(std::string_view name);
    // Adds a group; false (and nothing changes) when one of that name exists.
    bool AddGroup(LocaGroup group);
    void RemoveGroup(std::string_view name);
    const std::vector<LocaGroup>& groups() const { return m_groups; }
    LocaGroup& GroupAt(std::size_t index) { return m_groups[index]; }

    // Text by full key: split at every '.', group = first part, id = second, further parts are
    // ignored; null when there are fewer than two parts or either is absent.
    const std::string* Find(std::string_view key) const;
    int NumEntries() const;

    // The unique characters of all texts, ordered by UTF-16 code units, as UTF-8.
    std::string CollectUniqueCharacters() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::vector<LocaGroup> m_groups;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> m_index;
};

// Packaged tables are a few hundred kilobytes; anything far larger is not a table.
constexpr std::size_t kMaxLanguageTableBytes = 4u * 1024u * 1024u;

struct LanguageTableParse {
    std::optional<LanguageTable> table; // none when the bytes are not a language table
    std::string error;                  // why not, for the log
    std::vector<std::string> warnings;  // accepted, but worth a log line
};

// Reads a language file from memory (UTF-8 unless a byte-order mark says otherwise). Refuses
// oversized input, malformed XML, any document type declaration, a root other than "language"
// and a group name or entry id that occurs twice in one parent. Never throws.
LanguageTableParse ParseLanguageTable(std::string_view bytes);

// The whole file as unindented text with an XML declaration; "characterset" (recomputed from the
// texts) follows the groups when it is not empty.
std::string WriteLanguageTable(const LanguageTable& table);

// True when `name` can be written as an XML element name and read back as one key part.
bool IsValidKeyPart(std::string_view name);

} // namespace KestrinTools
