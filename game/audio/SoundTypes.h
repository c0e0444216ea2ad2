/*
 * Declares the sound enums and ties their values to text. Each enum is followed by an
 * EnumNameTable function that pairs values with names, and the two templates at the end go from
 * text to value and back through engine::ParseEnum and engine::ToName. The numbers matter as well:
 * SoundPlayer sizes an array with SoundID::COUNT and indexes it by id, so ids must stay unique and
 * below COUNT. Adding a value at the end therefore takes three edits that belong together: the
 * enumerator, COUNT and the table row.
 */
#pragma once
// The ids of every effect and loop the game plays. A `SoundID` is the index of the sound
// player's table; a `LoopSoundID` names a loop of the loop player, whose `LoopSoundType` decides
// which switch it obeys (music loops the music switch, all others the sound switch) and which
// loops it cross-fades with. Content and scripts name them as written here.
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Values run from 0 to 45 without a gap, and UNUSED holds 19 so that it stays that way. `undef` is
// the default id of a SoundInfo and a valid index, but SoundPlayer::Start refuses it before any
// lookup, so it makes no sound. The fixed int32_t matches the type SoundPlayer casts to for its
// range check; a negative number fits in it, which is why that check tests both ends.
enum class SoundID : int32_t {
    undef = 0,
    buttonClick = 1,
    coinCollect = 2,
    coinSpawn = 3,
    diamondCollect = 4,
    diamondSpawn = 5,
    buy = 6,
    musicSelection = 7,
    atmoParcour = 8,
    atmoEditor = 9,
    decoApplied = 10,
    horsePreview = 11,
    horseDecoApplied = 12,
    horseScratch = 13,
    wheelStart = 14,
    wheelStop = 15,
    wheelJackpot = 16,
    wheelCollect = 17,
    bad = 18,
    UNUSED = 19,
    boosterAdded = 20,
    horseEatTreat = 21,
    horseStroke = 22,
    horseBrush = 23,
    horseBrushEnd = 24,
    ridingStart = 25,
    countDown = 26,
    error = 27,
    errorOvertime = 28,
    publicError = 29,
    lootSpawn = 30,
    lootOpen = 31,
    star1 = 32,
    star2 = 33,
    star3 = 34,
    cheer1 = 35,
    cheer2 = 36,
    cheerFantasy = 37,
    consumeErrorBooster = 38,
    depleteErrorBooster = 39,
    timeBoosterFreeze = 40,
    timeBoosterTick_1 = 41,
    timeBoosterTick_2 = 42,
    timeBoosterTick_3 = 43,
    timeBoosterTick_4 = 44,
    timeBoosterCrush = 45,
    // One past the last id: 45 + 1 = 46. An effect added as 46 needs COUNT raised to 47; otherwise
    // SoundPlayer::OnCreated finds 46 >= 46, warns and skips the entry, and the effect cannot be
    // played.
    COUNT = 46,
};

// The unnamed parameter only selects the overload for SoundID; its value is not read.
constexpr auto EnumNameTable(SoundID) {
    using enum SoundID;
    // Each row repeats the enumerator's spelling as text. Content stores that text, so changing a
    // string here breaks content that still uses the old one, while renumbering an id leaves
    // content valid.
    return engine::EnumTable<SoundID>({{undef, "undef"},
                                       {buttonClick, "buttonClick"},
                                       {coinCollect, "coinCollect"},
                                       {coinSpawn, "coinSpawn"},
                                       {diamondCollect, "diamondCollect"},
                                       {diamondSpawn, "diamondSpawn"},
                                       {buy, "buy"},
                                       {musicSelection, "musicSelection"},
                                       {atmoParcour, "atmoParcour"},
                                       {atmoEditor, "atmoEditor"},
                                       {decoApplied, "decoApplied"},
                                       {horsePreview, "horsePreview"},
                                       {horseDecoApplied, "horseDecoApplied"},
                                       {horseScratch, "horseScratch"},
                                       {wheelStart, "wheelStart"},
                                       {wheelStop, "wheelStop"},
                                       {wheelJackpot, "wheelJackpot"},
                                       {wheelCollect, "wheelCollect"},
                                       {bad, "bad"},
                                       {UNUSED, "UNUSED"},
                                       {boosterAdded, "boosterAdded"},
                                       {horseEatTreat, "horseEatTreat"},
                                       {horseStroke, "horseStroke"},
                                       {horseBrush, "horseBrush"},
                                       {horseBrushEnd, "horseBrushEnd"},
                                       {ridingStart, "ridingStart"},
                                       {countDown, "countDown"},
                                       {error, "error"},
                                       {errorOvertime, "errorOvertime"},
                                       {publicError, "publicError"},
                                       {lootSpawn, "lootSpawn"},
                                       {lootOpen, "lootOpen"},
                                       {star1, "star1"},
                                       {star2, "star2"},
                                       {star3, "star3"},
                                       {cheer1, "cheer1"},
                                       {cheer2, "cheer2"},
                                       {cheerFantasy, "cheerFantasy"},
                                       {consumeErrorBooster, "consumeErrorBooster"},
                                       {depleteErrorBooster, "depleteErrorBooster"},
                                       {timeBoosterFreeze, "timeBoosterFreeze"},
                                       {timeBoosterTick_1, "timeBoosterTick_1"},
                                       {timeBoosterTick_2, "timeBoosterTick_2"},
                                       {timeBoosterTick_3, "timeBoosterTick_3"},
                                       {timeBoosterTick_4, "timeBoosterTick_4"},
                                       {timeBoosterCrush, "timeBoosterCrush"},
                                       {COUNT, "COUNT"}});
}

// Numbered independently of SoundID. atmoParcour exists in both enums, and is 8 in both, but
// scoped enums do not convert to each other, so a loop id cannot be passed where an effect id is
// expected.
enum class LoopSoundID : int32_t {
    none = 0,
    mainTheme = 1,
    parcourThemeStd = 2,
    paddockTheme = 3,
    horseTreat = 4,
    horseBrushReaction = 5,
    horseStrokeReaction = 6,
    atmoPaddock = 7,
    atmoParcour = 8,
    atmoFantasy = 9,
    parcourThemeHongkong = 10,
    parcourThemeSydney = 11,
    parcourThemeLondon = 12,
    parcourThemeNewYork = 13,
    parcourThemeFantasy = 14,
    parcourThemeKairo = 15,
    parcourThemeParis = 16,
    // One past parcourThemeParis: 16 + 1 = 17. Raise it with each loop appended, so that it stays
    // above the real ids.
    COUNT = 17,
};

// `using enum` is local to the function, so atmoParcour in these rows is the loop's value and not
// the one of SoundID.
constexpr auto EnumNameTable(LoopSoundID) {
    using enum LoopSoundID;
    return engine::EnumTable<LoopSoundID>({{none, "none"},
                                           {mainTheme, "mainTheme"},
                                           {parcourThemeStd, "parcourThemeStd"},
                                           {paddockTheme, "paddockTheme"},
                                           {horseTreat, "horseTreat"},
                                           {horseBrushReaction, "horseBrushReaction"},
                                           {horseStrokeReaction, "horseStrokeReaction"},
                                           {atmoPaddock, "atmoPaddock"},
                                           {atmoParcour, "atmoParcour"},
                                           {atmoFantasy, "atmoFantasy"},
                                           {parcourThemeHongkong, "parcourThemeHongkong"},
                                           {parcourThemeSydney, "parcourThemeSydney"},
                                           {parcourThemeLondon, "parcourThemeLondon"},
                                           {parcourThemeNewYork, "parcourThemeNewYork"},
                                           {parcourThemeFantasy, "parcourThemeFantasy"},
                                           {parcourThemeKairo, "parcourThemeKairo"},
                                           {parcourThemeParis, "parcourThemeParis"},
                                           {COUNT, "COUNT"}});
}

// The values 0 to 3 are contiguous and COUNT is one more than the last, so an array of COUNT
// elements can be indexed by type.
enum class LoopSoundType : int32_t { none = 0, music = 1, atmo = 2, horse = 3, COUNT = 4 };

constexpr auto EnumNameTable(LoopSoundType) {
    using enum LoopSoundType;
    return engine::EnumTable<LoopSoundType>(
        {{none, "none"}, {music, "music"}, {atmo, "atmo"}, {horse, "horse"}, {COUNT, "COUNT"}});
}

// Content reads and writes these by name.
template <class E>
requires(std::is_same_v<E, SoundID> || std::is_same_v<E, LoopSoundID> ||
         std::is_same_v<E, LoopSoundType>) bool ParseEnumName(std::string_view text, E& out) {
    // `out` is written only on a match. For unknown text the caller gets false and keeps the value
    // it had, such as a field's default.
    if (auto v = engine::ParseEnum<E>(text)) {
        out = *v;
        return true;
    }
    return false;
}
// The constraint limits this template to the three enums above, so it does not compete with the
// EnumToName functions that other enums define for themselves, such as the one for CamMode.
template <class E>
requires(std::is_same_v<E, SoundID> || std::is_same_v<E, LoopSoundID> ||
         std::is_same_v<E, LoopSoundType>) std::string_view EnumToName(E value) {
    return engine::ToName(value);
}
