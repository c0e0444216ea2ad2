/*
 * Stores a group's texts in two linked structures: m_entries holds id and text in insertion order,
 * and m_index maps each id to its position there. Lookups go through the index, listings walk the
 * vector. Every change must keep the two in step, so a removal, which shifts later positions, ends
 * in Reindex.
 */
#include "game/services/kestrin/LocaGroup.h"

#include "game/services/kestrin/Utf8.h"

namespace KestrinTools {

LocaGroup::LocaGroup(std::string group) : m_group(std::move(group)) {}

const std::string* LocaGroup::Find(std::string_view id) const {
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

bool LocaGroup::Add(std::string id, std::string text) {
    if (m_index.find(id) != m_index.end()) return false;
    // The index takes its own copy of id and the position the next line fills; id may be moved
    // only after this.
    m_index.emplace(id, m_entries.size());
    m_entries.emplace_back(std::move(id), std::move(text));
    return true;
}

void LocaGroup::Set(std::string_view id, std::string_view value) {
    const auto it = m_index.find(id);
    if (value.empty()) {
        if (it == m_index.end()) return;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        // Removing position 1 of three entries moves the last one from 2 to 1, so its old index
        // would point past the end.
        Reindex();
        return;
    }
    if (it != m_index.end()) {
        m_entries[it->second].second = std::string(value);
    } else {
        Add(std::string(id), std::string(value));
    }
}

std::vector<std::string> LocaGroup::GetIDs() const {
    std::vector<std::string> ids;
    ids.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        ids.push_back(entry.first);
    return ids;
}

void LocaGroup::CollectUniqueCharacters(std::vector<char32_t>& builder,
                                        std::unordered_set<char32_t>& seen) const {
    for (const auto& entry : m_entries) {
        ForEachCodePoint(entry.second, [&](char32_t cp) {
            if (seen.insert(cp).second) builder.push_back(cp);
        });
    }
}

void LocaGroup::Reindex() {
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].first, i);
}

} // namespace KestrinTools
