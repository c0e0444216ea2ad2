#pragma once
// Horse breeds: the key by which the whole game selects a horse. Values are stored by name in
// per-breed keys ("outfitdata_selected_" + name), so names never change once shipped, and the
// numbers are part of authored content. Stateless; usable from anywhere.
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string_view>

enum class HorseRace : int32_t {
    undef = 0,
    all = 1,
    unicorn = 2,
    hanoverian = 3,
    hanoverianPalomino = 4,
    hanoverianChestnut = 5,
    hanoverianBlack = 6,
    hanoverianWhite = 7,
    hanoverianSkewbald = 8,
    hanoverianTrakehner = 9,
    hanoverianOldenburger = 10,
    hanoverianKnabstrupper = 11,
    achalTekkiner = 12,
    kwpn = 13,
    rockyMountain = 14,
    mustang = 15,
    pegasus = 16,
    appaloosa = 17,
    zorse = 18,
    roan = 19,
    connemara = 20,
    FromHell = 21,
    COUNT = 22,
};

constexpr auto EnumNameTable(HorseRace) {
    using enum HorseRace;
    return engine::EnumTable<HorseRace>({{undef, "undef"},
                                         {all, "all"},
                                         {unicorn, "unicorn"},
                                         {hanoverian, "hanoverian"},
                                         {hanoverianPalomino, "hanoverianPalomino"},
                                         {hanoverianChestnut, "hanoverianChestnut"},
                                         {hanoverianBlack, "hanoverianBlack"},
                                         {hanoverianWhite, "hanoverianWhite"},
                                         {hanoverianSkewbald, "hanoverianSkewbald"},
                                         {hanoverianTrakehner, "hanoverianTrakehner"},
                                         {hanoverianOldenburger, "hanoverianOldenburger"},
                                         {hanoverianKnabstrupper, "hanoverianKnabstrupper"},
                                         {achalTekkiner, "achalTekkiner"},
                                         {kwpn, "kwpn"},
                                         {rockyMountain, "rockyMountain"},
                                         {mustang, "mustang"},
                                         {pegasus, "pegasus"},
                                         {appaloosa, "appaloosa"},
                                         {zorse, "zorse"},
                                         {roan, "roan"},
                                         {connemara, "connemara"},
                                         {FromHell, "FromHell"},
                                         {COUNT, "COUNT"}});
}

// The real breeds, unicorn (2) to FromHell (21); undef, all and COUNT are markers.
constexpr HorseRace kFirstBreed = HorseRace::unicorn;
constexpr HorseRace kLastBreed = HorseRace::FromHell;
constexpr bool IsBreed(HorseRace race) {
    return static_cast<int32_t>(race) >= static_cast<int32_t>(kFirstBreed) &&
           static_cast<int32_t>(race) <= static_cast<int32_t>(kLastBreed);
}

// Content files write breeds by name.
inline bool ParseEnumName(std::string_view text, HorseRace& out) {
    auto parsed = engine::ParseEnum<HorseRace>(text);
    if (parsed) out = *parsed;
    return parsed.has_value();
}
inline std::string_view EnumToName(HorseRace value) {
    return engine::ToName(value);
}
