/*
 * Pairs each enumeration with a hand-written table of its enumerators' names, returned by an
 * EnumNameTable overload whose unnamed parameter serves only to pick the enumeration. A new
 * enumerator therefore needs a row in its table as well as a number. GlobalID alone also gets a
 * parsing and a naming helper, both of which go through the engine's enum functions.
 */
#pragma once
// Small enumerations shared by the game state and everything that listens to it. Numbers are
// part of authored content and logs show the names, so both stay fixed. Stateless.
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string_view>

enum class ContentType : int32_t { undef = 0, horse = 1, parcour = 2, COUNT = 3 };
enum class GameState : int32_t { undef = 0, start = 1, paddock = 2, parcours = 3, COUNT = 4 };
enum class HorseDecoMode : int32_t { undef = 0, coiffe = 1, deco = 2, all = 3 };
enum class GlobalID : int32_t { undef = 0, playerData = 1, wheelOfFortune = 2, horsenames = 3, COUNT = 4 };
// Unlike the enumerations above, this one has no undef: 0 is `free`, so a zero-initialised CamType
// is already a real mode.
enum class CamType : int32_t { free = 0, riding = 1, care = 2, editor = 3 };

constexpr auto EnumNameTable(ContentType) {
    using enum ContentType;
    return engine::EnumTable<ContentType>(
        {{undef, "undef"}, {horse, "horse"}, {parcour, "parcour"}, {COUNT, "COUNT"}});
}
constexpr auto EnumNameTable(GameState) {
    using enum GameState;
    return engine::EnumTable<GameState>(
        {{undef, "undef"}, {start, "start"}, {paddock, "paddock"}, {parcours, "parcours"}, {COUNT, "COUNT"}});
}
constexpr auto EnumNameTable(HorseDecoMode) {
    using enum HorseDecoMode;
    return engine::EnumTable<HorseDecoMode>(
        {{undef, "undef"}, {coiffe, "coiffe"}, {deco, "deco"}, {all, "all"}});
}
constexpr auto EnumNameTable(GlobalID) {
    using enum GlobalID;
    return engine::EnumTable<GlobalID>({{undef, "undef"},
                                        {playerData, "playerData"},
                                        {wheelOfFortune, "wheelOfFortune"},
                                        {horsenames, "horsenames"},
                                        {COUNT, "COUNT"}});
}
constexpr auto EnumNameTable(CamType) {
    using enum CamType;
    return engine::EnumTable<CamType>(
        {{free, "free"}, {riding, "riding"}, {care, "care"}, {editor, "editor"}});
}

// Content files write these by name.
inline bool ParseEnumName(std::string_view text, GlobalID& out) {
    // `out` is written only on success, so after an unknown name the caller keeps the value it
    // had, such as undef. The name "wheelOfFortune" sets it to 2.
    auto parsed = engine::ParseEnum<GlobalID>(text);
    if (parsed) out = *parsed;
    return parsed.has_value();
}
inline std::string_view EnumToName(GlobalID value) {
    return engine::ToName(value);
}
