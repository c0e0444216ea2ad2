/*
 * Turns the store's state into one line of text and back. Sections are separated by ";" and the
 * ids inside a section by "|", so an id containing either is left out on writing. The parser
 * checks section count, version and currency in that order and returns at the first failure with
 * the data still at its defaults.
 */
#include "game/store/StoreSave.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Store {

namespace {

std::vector<std::string> SplitIds(const std::string& section) {
    std::vector<std::string> ids;
    // Every stored id is followed by "|", so "a|b|" splits into a, b and an empty piece, which is
    // dropped here.
    for (auto& id : engine::Split(section, '|', engine::SplitMode::KeepEmpty))
        if (!id.empty()) ids.push_back(std::move(id));
    return ids;
}

void AppendIds(std::string& out, const std::vector<std::string>& ids) {
    for (const auto& id : ids) {
        if (id.empty()) continue;
        if (!IsStorableId(id)) {
            engine::Log::Warning("IngameStore.Save: id cannot be stored, left out: " + LogSafe(id));
            continue;
        }
        out += id;
        out += '|';
    }
}

std::optional<int> ParseCount(std::string_view text) {
    // Zero is a valid count; negative numbers are refused just like text that is not a number.
    auto v = engine::TryParseInt(text);
    if (!v || *v < 0) return std::nullopt;
    return *v;
}

} // namespace

bool IsStorableId(std::string_view id) {
    return id.find(';') == std::string_view::npos && id.find('|') == std::string_view::npos;
}

std::string LogSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes such as 0xC3 would be negative and fall below 0x20;
        // the cast keeps them in the text.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;
        out.push_back(c);
    }
    return out;
}

StoreSaveParse ParseStoreSave(std::string_view text) {
    StoreSaveParse result;
    if (text.empty()) {
        result.status = StoreSaveStatus::empty;
        return result;
    }
    const auto sections = engine::Split(text, ';', engine::SplitMode::KeepEmpty);
    result.sections = static_cast<int>(sections.size());
    if (result.sections < kStoreSaveMinSections) {
        result.status = StoreSaveStatus::tooFewSections;
        return result;
    }
    const auto version = engine::TryParseInt(sections[0]);
    // Set before the check, so a rejected version such as -2 can still be reported.
    result.version = version.value_or(0);
    if (!version || *version <= 0) {
        result.status = StoreSaveStatus::badVersion;
        return result;
    }
    const auto coins = ParseCount(sections[1]);
    const auto diamonds = ParseCount(sections[2]);
    if (!coins || !diamonds) {
        result.status = StoreSaveStatus::badCurrency;
        return result;
    }
    result.data.coins = *coins;
    result.data.diamonds = *diamonds;
    result.data.knownIDs = SplitIds(sections[3]);
    result.data.unlockedIDs = SplitIds(sections[4]);
    // A save with five sections is still valid; the flag lets the caller tell a missing purchased
    // list from an empty one.
    if (sections.size() > 5) {
        result.data.hasPurchasedSection = true;
        result.data.purchasedProducts = SplitIds(sections[5]);
    }
    result.status = StoreSaveStatus::ok;
    return result;
}

std::string FormatStoreSave(int coins, int diamonds, const std::vector<std::string>& knownIDs,
                            const std::vector<std::string>& unlockedIDs,
                            const std::vector<std::string>& purchasedProducts) {
    // With 50 coins, 3 diamonds, known a and b, unlocked a and nothing purchased, the result is
    // "1;50;3;a|b|;a|;".
    std::string out = std::to_string(kStoreSaveVersion) + ";" + std::to_string(coins) + ";" +
                      std::to_string(diamonds) + ";";
    AppendIds(out, knownIDs);
    out += ';';
    AppendIds(out, unlockedIDs);
    out += ';';
    AppendIds(out, purchasedProducts);
    return out;
}

LegacyStoreSave ParseLegacyStoreSave(std::string_view text) {
    LegacyStoreSave result;
    const auto sections = engine::Split(text, ';', engine::SplitMode::KeepEmpty);
    result.coins = ParseCount(sections[0]);
    const size_t n = sections.size();
    // Section 0 holds the coins and pairs follow, of which only the first half is kept. "10;x;1;y"
    // has four sections, so x is taken, but y is not because 2 * 1 + 2 < 4 fails.
    for (size_t p = 0; p < static_cast<size_t>(kLegacyMaxPairs) && 2 * p + 2 < n; ++p)
        result.productIds.push_back(sections[2 * p + 1]);
    return result;
}

} // namespace Store
