#pragma once
// Kinds of scene and the states of a parcours scene, shared by the scene flow, the riding screen,
// the editor and the course list.
#include "engine/core/EnumNames.h"

#include <string_view>

enum class SceneType { undef = 0, start = 1, paddock = 2, parcour = 3 };

constexpr auto EnumNameTable(SceneType) {
    using enum SceneType;
    return engine::EnumTable<SceneType>(
        {{undef, "undef"}, {start, "start"}, {paddock, "paddock"}, {parcour, "parcour"}});
}

enum class SceneState { undef = 0, riding = 1, editor = 2, courseSelection = 3 };

constexpr auto EnumNameTable(SceneState) {
    using enum SceneState;
    return engine::EnumTable<SceneState>(
        {{undef, "undef"}, {riding, "riding"}, {editor, "editor"}, {courseSelection, "courseSelection"}});
}

// Content files write these by name.
inline bool ParseEnumName(std::string_view name, SceneType& out) {
    for (const auto& e : engine::EnumEntries<SceneType>())
        if (e.name == name) return (out = e.value), true;
    return false;
}
inline std::string_view EnumToName(SceneType value) {
    return engine::ToName(value);
}
inline bool ParseEnumName(std::string_view name, SceneState& out) {
    for (const auto& e : engine::EnumEntries<SceneState>())
        if (e.name == name) return (out = e.value), true;
    return false;
}
inline std::string_view EnumToName(SceneState value) {
    return engine::ToName(value);
}
