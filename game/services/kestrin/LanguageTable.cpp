/*
 * Holds a language table in memory and converts it from and to XML. Groups sit in an ordered list,
 * and an index maps each group name to its position, so AddGroup and RemoveGroup have to change
 * both together. ParseLanguageTable checks the document, fills a local table and hands it out only
 * when the whole input was accepted. WriteLanguageTable goes the other way and works out the
 * character set afresh from the entries.
 */
#include "game/services/kestrin/LanguageTable.h"

#include "game/services/kestrin/Utf8.h"

#include <algorithm>
#include <pugixml.hpp>
#include <unordered_set>

namespace KestrinTools {

namespace {

constexpr const char* kRootName = "language";
constexpr const char* kCharacterSetName = "characterset";

// Concatenated text of every descendant, like a DOM's inner text. Iterative: entry content
// comes from files, and nesting depth must not decide whether the stack holds.
std::string InnerText(pugi::xml_node node) {
    std::string out;
    pugi::xml_node current = node.first_child();
    while (current && current != node) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) out += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling())
            current = current.parent();
        if (current != node) current = current.next_sibling();
    }
    return out;
}

// Sort key for "ascending UTF-16 code units": code points beyond the BMP sort by their
// surrogate pair, i.e. between U+D7FF and U+E000. Pairs stay whole so the set stays valid text.
uint32_t Utf16Order(char32_t cp) {
    if (cp < 0x10000) return static_cast<uint32_t>(cp) << 16;
    const uint32_t v = static_cast<uint32_t>(cp) - 0x10000u;
    return ((0xD800u + (v >> 10)) << 16) | (0xDC00u + (v & 0x3FFu));
}

struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Bytes from 0x80 up are accepted, so the parts of a multi-byte UTF-8 character pass without
// decoding.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

} // namespace

// The pointer refers into m_groups, so do not keep it across AddGroup or RemoveGroup.
const LocaGroup* LanguageTable::FindGroup(std::string_view name) const {
    const auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_groups[it->second];
}

LocaGroup* LanguageTable::FindGroup(std::string_view name) {
    const auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_groups[it->second];
}

bool LanguageTable::AddGroup(LocaGroup group) {
    if (m_index.find(group.group()) != m_index.end()) return false;
    // The size before push_back is the position the group is about to get, and its name has to be
    // read before the group is moved away.
    m_index.emplace(group.group(), m_groups.size());
    m_groups.push_back(std::move(group));
    return true;
}

void LanguageTable::RemoveGroup(std::string_view name) {
    const auto it = m_index.find(name);
    if (it == m_index.end()) return;
    m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Groups behind the erased one have moved down by one, so their stored positions are stale and
    // the index is rebuilt.
    m_index.clear();
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        m_index.emplace(m_groups[i].group(), i);
}

// Only the first two parts of a key count: with "." as the splitter, "Menu.Title.Long" looks up
// "Title" in "Menu". A key without a splitter finds nothing.
const std::string* LanguageTable::Find(std::string_view key) const {
    const std::size_t split = key.find(kKeySplitter);
    if (split == std::string_view::npos) return nullptr;
    const std::string_view group = key.substr(0, split);
    std::string_view id = key.substr(split + 1);
    id = id.substr(0, id.find(kKeySplitter));
    const LocaGroup* found = FindGroup(group);
    return found ? found->Find(id) : nullptr;
}

int LanguageTable::NumEntries() const {
    int count = 0;
    for (const auto& group : m_groups)
        count += group.NumEntries();
    return count;
}

std::string LanguageTable::CollectUniqueCharacters() const {
    std::vector<char32_t> characters;
    // Shared by the groups, so a character used in several of them is collected once.
    std::unordered_set<char32_t> seen;
    for (const auto& group : m_groups)
        group.CollectUniqueCharacters(characters, seen);
    std::sort(characters.begin(), characters.end(),
              [](char32_t a, char32_t b) { return Utf16Order(a) < Utf16Order(b); });
    std::string out;
    for (const char32_t cp : characters)
        AppendUtf8(out, cp);
    return out;
}

LanguageTableParse ParseLanguageTable(std::string_view bytes) {
    LanguageTableParse result;
    if (bytes.size() > kMaxLanguageTableBytes) {
        result.error = "table too large (" + std::to_string(bytes.size()) + " bytes, limit " +
                       std::to_string(kMaxLanguageTableBytes) + ")";
        return result;
    }

    // pugixml never loads external entities and never expands declared ones; the document type
    // node is kept only so it can be refused outright.
    constexpr unsigned kOptions =
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_doctype;
    pugi::xml_document doc;
    // With these options pugixml drops text that is whitespace alone, so an entry of spaces is
    // read as empty.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_auto);
    if (!parsed) {
        result.error = std::string("malformed XML: ") + parsed.description() + " at offset " +
                       std::to_string(parsed.offset);
        return result;
    }

    pugi::xml_node root;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_doctype) {
            result.error = "document type declarations are not allowed";
            return result;
        }
        if (node.type() != pugi::node_element) continue;
        if (root) {
            result.error = "more than one root element";
            return result;
        }
        root = node;
    }
    if (!root) {
        result.error = "no root element";
        return result;
    }
    if (std::string_view(root.name()) != kRootName) {
        result.error = std::string("root element is \"") + root.name() + "\", not \"" + kRootName + "\"";
        return result;
    }

    LanguageTable table;
    const pugi::xml_attribute id = root.attribute("id");
    // Only a warning, because pugixml's null attribute yields an empty string and the table stays
    // usable.
    if (!id) result.warnings.emplace_back("language element has no id");
    table.locale = id.value();

    bool haveCharacterSet = false;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name == kCharacterSetName) {
            if (haveCharacterSet) {
                result.error = "characterset occurs twice";
                return result;
            }
            haveCharacterSet = true;
            table.usedCharacters = InnerText(child);
            continue;
        }
        LocaGroup group{std::string(name)};
        for (pugi::xml_node entry : child.children()) {
            if (entry.type() != pugi::node_element) continue;
            // A repeated id refuses the whole table, so neither of the two texts is silently
            // preferred.
            if (!group.Add(entry.name(), InnerText(entry))) {
                result.error = "entry " + std::string(name) + "." + entry.name() + " occurs twice";
                return result;
            }
        }
        if (!table.AddGroup(std::move(group))) {
            // The name points into doc, not into the moved group, so it can still be used here.
            result.error = "group " + std::string(name) + " occurs twice";
            return result;
        }
    }
    result.table = std::move(table);
    return result;
}

std::string WriteLanguageTable(const LanguageTable& table) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(kRootName);
    root.append_attribute("id") = table.locale.c_str();
    for (const auto& group : table.groups()) {
        pugi::xml_node groupNode = root.append_child(group.group().c_str());
        for (const auto& [id, text] : group.entries())
            groupNode.append_child(id.c_str()).text().set(text.c_str());
    }
    // Computed from the entries, not taken from usedCharacters, so edits since loading are
    // included.
    const std::string characters = table.CollectUniqueCharacters();
    if (!characters.empty()) root.append_child(kCharacterSetName).text().set(characters.c_str());

    StringWriter writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // A member is not moved on return by itself; without std::move the whole text would be copied.
    return std::move(writer.out);
}

// Letters, "_" and non-ASCII bytes may start a name; digits and "-" may only follow, so "a2"
// passes and "2a" fails. A "." is refused as well, since keys join group and id with it.
bool IsValidKeyPart(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front()))) return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(IsNameStart(c) || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    // A group of this name would be read back as the character set.
    return name != kCharacterSetName;
}

} // namespace KestrinTools
