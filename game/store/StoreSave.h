#pragma once
// The store's saved state in the key-value store, as pure text functions so they can be tested
// and fuzzed apart from the store: the current "IngameStore3" value and the older
// "ItemStoreNew" one, which is only ever read. Neither parser throws; every number is read as a
// 32-bit whole number, and a value that does not read is rejected as a whole.
#include "game/core/PersistentKeys.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Store {

struct SaveKeys {
    static constexpr std::string_view savekey = PersistentKeys::ingameStore3.name;
    static constexpr std::string_view savekeyOld = PersistentKeys::itemStoreNew.name;
    static constexpr std::string_view savekeyFirstStart = PersistentKeys::firstStart.name;
    // Transaction ids of money purchases already credited, each followed by "|", written in the
    // same flush as the credit: a purchase the service delivers again is never paid twice.
    static constexpr std::string_view savekeyTransactions = PersistentKeys::ingameStoreTransactions.name;
    // A saved state that could not be read is copied here (then ".rejected2" and so on) before
    // anything new is saved, so the player's old balance is never lost to a new one.
    static constexpr std::string_view savekeyRejected = PersistentKeys::ingameStore3Rejected.name;
};

// The newest ids are kept; a service redelivers only purchases it has not yet closed.
inline constexpr size_t kMaxRememberedTransactions = 500;

struct StoreSaveData {
    int coins = 0;
    int diamonds = 0;
    std::vector<std::string> knownIDs;
    std::vector<std::string> unlockedIDs;
    std::vector<std::string> purchasedProducts;
    bool hasPurchasedSection = false;
};

enum class StoreSaveStatus { ok, empty, tooFewSections, badVersion, badCurrency };

struct StoreSaveParse {
    StoreSaveStatus status = StoreSaveStatus::empty;
    StoreSaveData data;
    int sections = 0;
    int version = 0; // 0 when the version section is not a number
};

inline constexpr int kStoreSaveVersion = 1;
inline constexpr int kStoreSaveMinSections = 5;
// The old format: pair index p runs 0 .. kLegacyMaxPairs - 1.
inline constexpr int kLegacyMaxPairs = 9999;

StoreSaveParse ParseStoreSave(std::string_view text);
// Ids that contain a separator cannot be stored and are left out (with a warning).
std::string FormatStoreSave(int coins, int diamonds, const std::vector<std::string>& knownIDs,
                            const std::vector<std::string>& unlockedIDs,
                            const std::vector<std::string>& purchasedProducts);

struct LegacyStoreSave {
    std::optional<int> coins; // none when section 0 is not a count (not a number, or negative)
    std::vector<std::string> productIds;
};
LegacyStoreSave ParseLegacyStoreSave(std::string_view text);

// True when `id` can be stored in the save (no ";" or "|").
bool IsStorableId(std::string_view id);
// For log lines that show outside text: control characters removed.
std::string LogSafe(std::string_view text);

} // namespace Store
