/*
 * Defines the store's enumerations and, for each, a constexpr table of names. The tables are
 * overloads of one function, picked by the type of an unnamed argument whose value is not used.
 * The two templates at the end build on engine's enum helpers to convert between names and values.
 * A new enumerator needs a line in its table as well, or it has no name to be parsed or logged by.
 */
#pragma once
// The store's enumerations and their name tables (logs write the names; catalogue content may
// write them by name too).
#include "engine/core/EnumNames.h"
#include "game/core/Availability.h"

#include <cstdint>
#include <string_view>

namespace Store {

// The numbers are written out in these enumerations, so adding a name in the middle does not
// silently shift the others.
enum class CurrencyType : int32_t { undef = 0, money = 1, coins = 2, diamonds = 3, items = 4 };
enum class IapType : int32_t { standard = 0, bundle = 1, currency = 2 };
// Unlike the other enumerations here, zero is a real state: a value-initialised IapState is
// available, not undef.
enum class IapState : int32_t { available = 0, purchased = 1, hidden = 2, undef = 3 };
using ::Availability;
// Numbers do not carry over between enumerations: hidden is 1 here but 2 in IapState.
enum class IapCategoryType : int32_t {
    undef = 0,
    hidden = 1,
    standard = 2,
    preview = 3,
    currency = 4,
    small = 5,
    overview = 6
};
enum class AdvertType : int32_t {
    undef = 0,
    comparePriceByID = 1,
    discountAmountByID = 2,
    discountPercentageByID = 3,
    bonusAmountByID = 4,
    bonusPercentageByID = 5,
    megaDeal = 6,
    bestPrice = 7,
    popular = 8,
    bestSeller = 9,
    temporary = 10,
    sale = 11,
    hot = 12,
    // One past the last real type; with values 0 to 12 it is 13, the size for an array indexed by
    // type. It must stay last and be raised when a type is added.
    COUNT = 13
};

// The using enum lets the table name the enumerators without a prefix; it ends with the function,
// so names shared by several enumerations, such as undef, do not clash.
constexpr auto EnumNameTable(CurrencyType) {
    using enum CurrencyType;
    return engine::EnumTable<CurrencyType>(
        {{undef, "undef"}, {money, "money"}, {coins, "coins"}, {diamonds, "diamonds"}, {items, "items"}});
}
constexpr auto EnumNameTable(IapType) {
    using enum IapType;
    return engine::EnumTable<IapType>({{standard, "standard"}, {bundle, "bundle"}, {currency, "currency"}});
}
constexpr auto EnumNameTable(IapState) {
    using enum IapState;
    return engine::EnumTable<IapState>(
        {{available, "available"}, {purchased, "purchased"}, {hidden, "hidden"}, {undef, "undef"}});
}
constexpr auto EnumNameTable(Availability) {
    using enum Availability;
    return engine::EnumTable<Availability>({{undef, "undef"},
                                            {available, "available"},
                                            {maxPurchased, "maxPurchased"},
                                            {expired, "expired"},
                                            {locked, "locked"},
                                            {hidden, "hidden"}});
}
constexpr auto EnumNameTable(IapCategoryType) {
    using enum IapCategoryType;
    return engine::EnumTable<IapCategoryType>({{undef, "undef"},
                                               {hidden, "hidden"},
                                               {standard, "standard"},
                                               {preview, "preview"},
                                               {currency, "currency"},
                                               {small, "small"},
                                               {overview, "overview"}});
}
constexpr auto EnumNameTable(AdvertType) {
    using enum AdvertType;
    // COUNT has a name too, so parsing the text "COUNT" succeeds and code that reads a type by
    // name can receive it.
    return engine::EnumTable<AdvertType>({{undef, "undef"},
                                          {comparePriceByID, "comparePriceByID"},
                                          {discountAmountByID, "discountAmountByID"},
                                          {discountPercentageByID, "discountPercentageByID"},
                                          {bonusAmountByID, "bonusAmountByID"},
                                          {bonusPercentageByID, "bonusPercentageByID"},
                                          {megaDeal, "megaDeal"},
                                          {bestPrice, "bestPrice"},
                                          {popular, "popular"},
                                          {bestSeller, "bestSeller"},
                                          {temporary, "temporary"},
                                          {sale, "sale"},
                                          {hot, "hot"},
                                          {COUNT, "COUNT"}});
}

// Catalogue content names these enumerations by name (found by the field reader through ADL).
template <engine::NamedEnum E> bool ParseEnumName(std::string_view name, E& value) {
    // On an unknown name the target is left untouched, so a default set by the caller survives.
    auto parsed = engine::ParseEnum<E>(name);
    if (!parsed) return false;
    value = *parsed;
    return true;
}
// The counterpart of ParseEnumName; it lives in this namespace so that argument-dependent lookup
// finds it for enumerations declared here.
template <engine::NamedEnum E> std::string_view EnumToName(E value) {
    return engine::ToName(value);
}

} // namespace Store
