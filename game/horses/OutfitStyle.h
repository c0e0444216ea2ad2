#pragma once
// The context a horse model is shown in; it names scene horses ("horse_paddockHorse_mustang") and
// decides which parts of an outfit show. Numbers are fixed by content.
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string_view>

enum class OutfitStyle : int32_t {
    undef = 0,
    selectionHorse = 1,
    previewHorse = 2,
    ridingHorse = 3,
    UNUSED = 4,
    invisible = 5,
    stableHorse = 6,
    paddockHorse = 7,
    COUNT = 8,
};
constexpr auto EnumNameTable(OutfitStyle) {
    using enum OutfitStyle;
    return engine::EnumTable<OutfitStyle>({{undef, "undef"},
                                           {selectionHorse, "selectionHorse"},
                                           {previewHorse, "previewHorse"},
                                           {ridingHorse, "ridingHorse"},
                                           {UNUSED, "UNUSED"},
                                           {invisible, "invisible"},
                                           {stableHorse, "stableHorse"},
                                           {paddockHorse, "paddockHorse"},
                                           {COUNT, "COUNT"}});
}
inline bool ParseEnumName(std::string_view text, OutfitStyle& out) {
    auto v = engine::ParseEnum<OutfitStyle>(text);
    if (v) out = *v;
    return v.has_value();
}
inline std::string_view EnumToName(OutfitStyle value) {
    return engine::ToName(value);
}
