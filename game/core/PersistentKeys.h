#pragma once
// Every key the game keeps in the player's key-value store, named once: its exact text, value
// kind, the default a missing key reads as, and whether a write must be flushed at once. Owning
// components read and write through the typed accessors below, so a key's text and default are
// never spelled twice. Saved values are outside input: a value of the wrong kind, a negative
// count or a switch that is neither 0 nor 1 is logged and read as the key's default; nothing
// here throws. Stateless.
#include "engine/core/DateTime.h"
#include "engine/storage/KeyValueStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PersistentKeys {

// What a value means, which decides how a stored value is checked on reading.
enum class Kind {
    Text,     // any string
    Number,   // any 32-bit integer
    Count,    // 32-bit integer that is never negative
    Switch,   // 0 or 1
    Flag,     // written as 1; only presence matters
    Decimal,  // float
    DateTime, // string "yyyy-MM-dd HH:mm:ss"
};

// Writes of these keys are committed at once; all others wait for the platform's flush.
enum class Flush { Later, Now };

template <class T> struct Key {
    std::string_view name;
    T fallback;
    Kind kind;
    Flush flush = Flush::Later;
};

// A key built from a variable part: prefix + part + suffix, no separator.
template <class T> struct KeyPattern {
    std::string_view prefix;
    std::string_view suffix;
    T fallback;
    Kind kind;
    Flush flush = Flush::Later;

    struct Bound {
        std::string name;
        T fallback;
        Kind kind;
        Flush flush;
    };
    Bound For(std::string_view part) const {
        std::string n;
        n.reserve(prefix.size() + part.size() + suffix.size());
        n.append(prefix).append(part).append(suffix);
        return {std::move(n), fallback, kind, flush};
    }
};

// Game state and catalogue.
inline constexpr Key<std::string_view> purchases{"purchases", "", Kind::Text};
inline constexpr Key<std::string_view> selectedHorse{"selectedHorse", "", Kind::Text};
inline constexpr Key<std::string_view> selectedParcours{"selectedParcours", "", Kind::Text};
inline constexpr Key<std::string_view> selectedCourse{"selectedCourse", "",
                                                      Kind::Text}; // written, never read
// + horse store id; the real default is the horse's standard name, supplied by the reader.
inline constexpr KeyPattern<std::string_view> horseName{"horseName", "", "", Kind::Text};

// Course statistics: course key + suffix.
inline constexpr KeyPattern<float> completionTime{"", "completionTime", -1.0f, Kind::Decimal, Flush::Now};
inline constexpr KeyPattern<float> recordTime{"", "recordTime", -1.0f, Kind::Decimal, Flush::Now};
inline constexpr KeyPattern<int32_t> starCount{"", "starCount", -1, Kind::Number, Flush::Now};
inline constexpr KeyPattern<int32_t> recordStars{"", "recordStars", -1, Kind::Number, Flush::Now};
inline constexpr KeyPattern<int32_t> errorCount{"", "errorCount", -1, Kind::Number, Flush::Now};
// -1 when read for display; compared as kNoRecordErrors when below 0.
inline constexpr KeyPattern<int32_t> recordErrorCount{"", "recordErrorCount", -1, Kind::Number, Flush::Now};
inline constexpr int32_t kNoRecordErrors = 2147483647;
inline constexpr KeyPattern<int32_t> lastPlayedCourseIndex{"lastPlayedCourseIndex", "", 0, Kind::Count,
                                                           Flush::Now};
inline constexpr Key<int32_t> unlockedCount{"unlockedCount", 0, Kind::Count, Flush::Now};
inline constexpr KeyPattern<int32_t> parcourStarted{"parcour_started_", "", 0, Kind::Flag};
inline constexpr Key<int32_t> tutorialRewardedVideo{"TUTORIAL_REWARDEDVIDEO", 0, Kind::Flag};

// Horses, stable and decoration. The breed part is the breed's enumeration name.
inline constexpr KeyPattern<std::string_view> outfitSelected{"outfitdata_selected_", "", "", Kind::Text};
inline constexpr KeyPattern<std::string_view> outfitPurchased{"outfitdata_purchased_", "", "", Kind::Text};
inline constexpr Key<std::string_view> idsDecoRecognizer{"IDsDecoRecognizer", "", Kind::Text};
// The key is the once-only scene object's own id.
inline constexpr KeyPattern<int32_t> onceOnlyObject{"", "", 0, Kind::Flag};
inline constexpr Key<int32_t> enteredCareStation{"entered_care_station", 0, Kind::Flag};
inline constexpr Key<int32_t> enteredTrailer{"entered_trailer", 0, Kind::Flag};
inline constexpr Key<int32_t> enteredParcourEditor{"entered_parcourEditor", 0, Kind::Flag};

// Economy and rewards.
// + item id; the real default is the item's starting stack, supplied by the reader.
inline constexpr KeyPattern<int32_t> item{"item_", "", 0, Kind::Count};
inline constexpr Key<std::string_view> wofTimeNext{"wof_timeNext", "", Kind::DateTime};
inline constexpr Key<int32_t> wofRepititions{"wof_repititions", 0, Kind::Count};
inline constexpr Key<std::string_view> boxTimer{"boxtimer", "", Kind::Text};
inline constexpr Key<std::string_view> dailyVideoTimeNext{"daily_video_timeNext", "", Kind::DateTime};
inline constexpr Key<int32_t> reviewRequest{"review_request", -1, Kind::Number};
inline constexpr KeyPattern<int32_t> vote{"vote_", "", 0, Kind::Flag};

// Store.
inline constexpr Key<std::string_view> ingameStore3{"IngameStore3", "", Kind::Text};
inline constexpr Key<std::string_view> itemStoreNew{"ItemStoreNew", "", Kind::Text}; // read only
inline constexpr Key<std::string_view> firstStart{"FirstStart", "", Kind::DateTime};
// Transaction ids of money purchases already credited, each followed by "|" (the newest 500).
inline constexpr Key<std::string_view> ingameStoreTransactions{"IngameStoreTransactions", "", Kind::Text};
// A store state that could not be read, kept aside as it was (then ".rejected2" and so on).
inline constexpr Key<std::string_view> ingameStore3Rejected{"IngameStore3.rejected", "", Kind::Text};

// UI and settings.
inline constexpr KeyPattern<int32_t> tutorialStep{"tutorialStep", "", 0, Kind::Switch, Flush::Now};
inline constexpr Key<int32_t> tutorialActive{"tutorialActive", 1, Kind::Switch};
inline constexpr Key<int32_t> sound{"sound", 1, Kind::Switch};
inline constexpr Key<int32_t> music{"music", 1, Kind::Switch};
inline constexpr Key<std::string_view> news{"news", "", Kind::Text};
// The riding screen's first-ride hint on its buttons and keys has been shown.
inline constexpr Key<int32_t> ridingControlsHint{"riding_controls_hint", 0, Kind::Flag};

// Sessions and start-up.
inline constexpr Key<int32_t> numSessions{"numSessions", 0, Kind::Count};
// A local date-time as its signed 64-bit tick count in decimal.
inline constexpr Key<std::string_view> lastSessionEnd{"last_session_end", "0", Kind::Text};
inline constexpr Key<int32_t> lastSessionLengthBeforePause{"last_session_length_before_pause", 0,
                                                           Kind::Count};
inline constexpr Key<int32_t> savegame1{"savegame1", 0, Kind::Flag}; // written, never read

// Decoration keys of an earlier release, read and deleted once by the decoration refund:
// each category prefix with "Tier0" + n + "bought", n = 1 to 4, in this order.
inline constexpr std::array<std::string_view, 5> kLegacyDecorationPrefixes = {
    "WindMillsWindMills_", "StablesStables_", "TerrainMaterialTerrainMaterial_", "FencesFences_",
    "TreesTrees_"};
std::array<std::string, 20> LegacyDecorationKeys();

// Typed reads. A missing key reads as the default without a log line; a stored value of the
// wrong kind, or one its kind does not allow, is logged and read as the default.
std::string Read(const engine::KeyValueStore& store, const Key<std::string_view>& key);
std::string Read(const engine::KeyValueStore& store, const KeyPattern<std::string_view>::Bound& key);
// For keys whose default is decided by the reader (a horse's standard name, an item's stack).
std::string Read(const engine::KeyValueStore& store, const KeyPattern<std::string_view>::Bound& key,
                 std::string_view fallback);
int32_t Read(const engine::KeyValueStore& store, const Key<int32_t>& key);
int32_t Read(const engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key);
int32_t Read(const engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key, int32_t fallback);
float Read(const engine::KeyValueStore& store, const KeyPattern<float>::Bound& key);
// Switches and flags as booleans (flags: presence).
bool IsSet(const engine::KeyValueStore& store, const Key<int32_t>& key);
bool IsSet(const engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key);
// Date-time keys: none when absent or not in the stored format (logged), as if no time were
// stored.
std::optional<engine::DateTime> ReadDateTime(const engine::KeyValueStore& store,
                                             const Key<std::string_view>& key);
// The pause time: none when absent or not a decimal 64-bit number (logged).
std::optional<int64_t> ReadTicks(const engine::KeyValueStore& store, const Key<std::string_view>& key);

// Typed writes; keys marked Flush::Now are committed at once.
void Write(engine::KeyValueStore& store, const Key<std::string_view>& key, std::string_view value);
void Write(engine::KeyValueStore& store, const KeyPattern<std::string_view>::Bound& key,
           std::string_view value);
void Write(engine::KeyValueStore& store, const Key<int32_t>& key, int32_t value);
void Write(engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key, int32_t value);
void Write(engine::KeyValueStore& store, const KeyPattern<float>::Bound& key, float value);
void WriteDateTime(engine::KeyValueStore& store, const Key<std::string_view>& key,
                   const engine::DateTime& value);
// Flags are written as 1.
void Mark(engine::KeyValueStore& store, const Key<int32_t>& key);
void Mark(engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key);
void Delete(engine::KeyValueStore& store, std::string_view name, Flush flush);

} // namespace PersistentKeys
