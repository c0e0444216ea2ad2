/*
 * Turns the JSON table of UI states into plain entries that still name their panels as strings,
 * and answers whether a resolved state shows a given panel. Parsing is tolerant: a broken document
 * yields an empty list, a broken entry is dropped, and a wrongly typed optional field keeps its
 * default, with the rest still read.
 */
#include "game/ui/UIStateData.h"

#include "engine/core/Log.h"
#include "game/ui/UIGroup.h"

#include <nlohmann/json.hpp>

namespace UISystem {

bool UIStateData::Contains(const UIGroup& group) const {
    // Compares identity, not names: only the very same panel object counts.
    for (const auto& g : visibleGroups)
        if (g.get() == &group) return true;
    return false;
}

std::vector<UIStateEntry> ParseUIStateTable(std::string_view json, std::string_view file) {
    std::vector<UIStateEntry> out;
    const std::string where = "UIStateTable: " + std::string(file) + ": ";
    // No callback, no exceptions, comments allowed: a syntax error comes back as a discarded
    // value, which the next check catches.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("states") || !doc["states"].is_array()) {
        engine::Log::Error(where + "expected an object with a \"states\" list");
        return out;
    }
    size_t index = 0;
    for (const auto& e : doc["states"]) {
        // The index advances for skipped entries too, so the logged number is the zero-based
        // position in the file.
        const std::string at = where + "state " + std::to_string(index++) + ": ";
        if (!e.is_object()) {
            engine::Log::Error(at + "not an object (skipped)");
            continue;
        }
        UIStateEntry entry;
        const auto id = e.find("id");
        std::optional<UIStateID> state;
        if (id != e.end() && id->is_string()) state = engine::ParseEnum<UIStateID>(id->get<std::string>());
        // undef and COUNT are enum members but not real states, so they are refused even when
        // spelled correctly.
        if (!state || *state == UIStateID::undef || *state == UIStateID::COUNT) {
            engine::Log::Error(at + "missing or unknown \"id\" (skipped)");
            continue;
        }
        entry.id = *state;
        if (auto it = e.find("editorID"); it != e.end() && it->is_string())
            entry.editorID = it->get<std::string>();
        if (auto it = e.find("isGamestate"); it != e.end() && it->is_boolean())
            entry.isGamestate = it->get<bool>();
        if (auto it = e.find("reducePerformance"); it != e.end() && it->is_boolean())
            entry.reducePerformance = it->get<bool>();
        if (auto it = e.find("visibleGroups"); it != e.end()) {
            // A wrong type here costs only the panel list; the entry itself is still added, with
            // no panels.
            if (!it->is_array())
                engine::Log::Error(at + "\"visibleGroups\" is not a list");
            else
                for (const auto& g : *it) {
                    if (g.is_string())
                        entry.visibleGroups.push_back(g.get<std::string>());
                    else
                        engine::Log::Error(at + "a visible group is not a name (skipped)");
                }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace UISystem
