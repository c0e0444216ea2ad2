#pragma once
// One configured UI state: which panels it shows (in showing order) and how the state behaves.
// The table is content (a data asset naming panels by their object names below the UI manager);
// the UI manager reads it at start and owns the entries for its lifetime.
#include "engine/core/Object.h"
#include "game/core/UIStateTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UISystem {

class UIGroup;

struct UIStateData {
    std::string editorID; // label for editing only
    UIStateID id = UIStateID::undef;
    std::vector<engine::Ref<UIGroup>> visibleGroups;
    bool isGamestate = false;
    bool reducePerformance = false;

    bool Contains(const UIGroup& group) const;
};

// An entry as the data asset writes it: panels by object name.
struct UIStateEntry {
    std::string editorID;
    UIStateID id = UIStateID::undef;
    std::vector<std::string> visibleGroups;
    bool isGamestate = false;
    bool reducePerformance = false;
};

// Reads {"states": [{"editorID", "id", "visibleGroups": [names], "isGamestate",
// "reducePerformance"}]}. Bad entries are logged with the file and skipped; broken JSON gives
// an empty list.
std::vector<UIStateEntry> ParseUIStateTable(std::string_view json, std::string_view file);

} // namespace UISystem
