/*
 * Pairs each enumerator of three UI enumerations with its text in a table built at compile time,
 * and offers two templates that translate between the two forms through the engine's enum helpers.
 * Text goes in through ParseEnumName and comes out through EnumToName. The enumerations share no
 * state and need no order of calls. An enumerator and its table row have to be added or renamed
 * together, as the rows are written by hand.
 */
#pragma once
// The UI's shared vocabulary: the states a screen can be in, how a switch between them looks,
// and the notices a group's animation controller sends back. Written by name in content, logs
// and deep links, so each enumeration carries its name table.
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace UISystem {

// The values run from 0 to 18 without gaps, so a state can serve directly as an array index. A
// zeroed or value-initialized UIStateID reads as undef.
enum class UIStateID : int32_t {
    undef = 0,
    empty = 1,
    start = 2,
    ingame = 3,
    store = 4, // never becomes current: a request opens the store instead
    quests = 5,
    worldMap = 6,
    horseCare = 7,
    horseList = 8,
    courseSelection = 9,
    boosterSelection = 10,
    countDown = 11,
    riding = 12,
    courseResult = 13,
    courseTimeRequest = 14,
    horseDeco = 15,
    courseEditor = 16,
    boosterInventory = 17,
    horseCareMinigame = 18,
    // Written out by hand, so a state added after horseCareMinigame takes 19 and this must move to
    // 20.
    COUNT = 19, // table size
};

// The unnamed parameter carries no data; its type alone picks this overload among the tables in
// the namespace.
constexpr auto EnumNameTable(UIStateID) {
    using enum UIStateID;
    return engine::EnumTable<UIStateID>({{undef, "undef"},
                                         {empty, "empty"},
                                         {start, "start"},
                                         {ingame, "ingame"},
                                         {store, "store"},
                                         {quests, "quests"},
                                         {worldMap, "worldMap"},
                                         {horseCare, "horseCare"},
                                         {horseList, "horseList"},
                                         {courseSelection, "courseSelection"},
                                         {boosterSelection, "boosterSelection"},
                                         {countDown, "countDown"},
                                         {riding, "riding"},
                                         {courseResult, "courseResult"},
                                         {courseTimeRequest, "courseTimeRequest"},
                                         {horseDeco, "horseDeco"},
                                         {courseEditor, "courseEditor"},
                                         {boosterInventory, "boosterInventory"},
                                         {horseCareMinigame, "horseCareMinigame"},
                                         {COUNT, "COUNT"}});
}

constexpr int kUIStateCount = static_cast<int>(UIStateID::COUNT);

enum class UIStateStyle : int32_t { standard = 0, instant = 1, additive = 2, crossfade = 3 };

constexpr auto EnumNameTable(UIStateStyle) {
    using enum UIStateStyle;
    return engine::EnumTable<UIStateStyle>(
        {{standard, "standard"}, {instant, "instant"}, {additive, "additive"}, {crossfade, "crossfade"}});
}

enum class UIAnimEventType : int32_t {
    visible = 0,
    leftHide = 1,
    switched = 2,
    initialization = 3,
    reinitialization = 4,
    hidden = 5,
    selected = 6,
};

constexpr auto EnumNameTable(UIAnimEventType) {
    using enum UIAnimEventType;
    return engine::EnumTable<UIAnimEventType>({{visible, "visible"},
                                               {leftHide, "leftHide"},
                                               {switched, "switched"},
                                               {initialization, "initialization"},
                                               {reinitialization, "reinitialization"},
                                               {hidden, "hidden"},
                                               {selected, "selected"}});
}

// Content reads and writes these by name.
template <engine::NamedEnum E> bool ParseEnumName(std::string_view text, E& out) {
    // On unknown text the function returns false and leaves out as it was, so a caller can preset
    // a fallback. For example, "worldMap" parsed as a UIStateID writes 6 and returns true.
    if (auto v = engine::ParseEnum<E>(text)) {
        out = *v;
        return true;
    }
    return false;
}
template <engine::NamedEnum E> std::string_view EnumToName(E value) {
    return engine::ToName(value);
}

} // namespace UISystem
