/*
 * Carries stored course results over to new course names, driven by a table of moves per location.
 * Both key prefixes of a location are checked for names from earlierOnly, and a hit runs the
 * location's moves in table order. After that, the stored last played index is mapped through the
 * same moves.
 */
#include "game/courses/PackagedCourseMoves.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The indices repeat the number at the front of the two names and must stay in step with them: the
// names move the records, the indices move the last played place.
struct Move {
    std::string_view from;
    std::string_view to;
    int32_t fromIndex;
    int32_t toIndex;
};

struct LocationMoves {
    std::string_view id;
    std::string_view folder;
    // In this order: a course moves only to a name whose own course has moved on already.
    std::vector<Move> moves;
    // Names only the earlier layout had: records under one of them mean the earlier layout.
    std::vector<std::string_view> earlierOnly;
};

const std::vector<LocationMoves>& Table() {
    // Order matters here. In the meadow, 1_easy leaves for 2_easy before 0_easy takes its name;
    // the other way round, MoveRecords would find 1_easy still occupied and leave the records of
    // 0_easy where they are.
    static const std::vector<LocationMoves> table = {
        {"meadow",
         "Meadow",
         {{"1_easy", "2_easy", 1, 2}, {"0_easy", "1_easy", 0, 1}, {"2_tutorial", "0_tutorial", 2, 0}},
         {"0_easy", "2_tutorial"}},
        {"lakeside",
         "Lakeside",
         {{"2_hard", "4_hard", 2, 4}, {"1_medium", "2_medium", 1, 2}, {"0_easy", "1_easy", 0, 1}},
         {"0_easy", "1_medium", "2_hard"}},
        {"forest",
         "Forest",
         {{"2_hard", "4_hard", 2, 4}, {"1_medium", "2_medium", 1, 2}, {"0_easy", "1_easy", 0, 1}},
         {"0_easy", "1_medium", "2_hard"}},
        {"beach",
         "Beach",
         {{"2_hard", "4_hard", 2, 4}, {"1_medium", "2_medium", 1, 2}, {"0_easy", "1_easy", 0, 1}},
         {"0_easy", "1_medium", "2_hard"}},
    };
    return table;
}

// A per-course value whose suffix is missing here would stay behind under the old name, and
// HasRecords would not see it.
constexpr std::array<std::string_view, 6> kSuffixes = {
    PersistentKeys::completionTime.suffix, PersistentKeys::recordTime.suffix,
    PersistentKeys::starCount.suffix,      PersistentKeys::recordStars.suffix,
    PersistentKeys::errorCount.suffix,     PersistentKeys::recordErrorCount.suffix};

bool HasRecords(const engine::KeyValueStore& store, const std::string& course) {
    for (std::string_view suffix : kSuffixes)
        if (store.HasKey(course + std::string(suffix))) return true;
    return false;
}

// Moves the values of `from` to `to` unless `to` has records of its own, which are kept.
bool MoveRecords(engine::KeyValueStore& store, const std::string& from, const std::string& to) {
    // A single value under `to` is enough to refuse the move, so the results of two courses are
    // never mixed under one name.
    if (!HasRecords(store, from) || HasRecords(store, to)) return false;
    for (std::string_view suffix : kSuffixes) {
        const std::string key = from + std::string(suffix);
        if (const std::optional<engine::KeyValue> value = store.Get(key)) {
            const std::string target = to + std::string(suffix);
            // The value keeps the type it was stored with; at most one of these three tests can
            // match.
            if (const auto* i = std::get_if<int32_t>(&*value)) store.SetInt(target, *i);
            if (const auto* f = std::get_if<float>(&*value)) store.SetFloat(target, *f);
            if (const auto* s = std::get_if<std::string>(&*value)) store.SetString(target, *s);
            // Deleting the old key also empties `from`, which lets the next move in the table use
            // that name as its target.
            store.DeleteKey(key);
        }
    }
    return true;
}

} // namespace

int MovePackagedCourseRecords(engine::KeyValueStore& store) {
    int moved = 0;
    for (const LocationMoves& location : Table()) {
        // The records are kept under the folder's name and, from earlier releases, the id's.
        bool earlierLayout = false;
        for (const std::string& prefix :
             {"Courses/" + std::string(location.folder) + "/", "Courses/" + std::string(location.id) + "/"}) {
            bool earlier = false;
            for (std::string_view name : location.earlierOnly)
                earlier = earlier || HasRecords(store, prefix + std::string(name));
            if (!earlier) continue;
            earlierLayout = true;
            for (const Move& m : location.moves)
                if (MoveRecords(store, prefix + std::string(m.from), prefix + std::string(m.to))) ++moved;
        }
        // Without a sign of the earlier layout the index already counts in the new one, and
        // mapping it would point to another course.
        if (!earlierLayout) continue;
        const auto lastPlayed = PersistentKeys::lastPlayedCourseIndex.For(location.id);
        if (store.HasKey(lastPlayed.name)) {
            const int32_t index = PersistentKeys::Read(store, lastPlayed);
            for (const Move& m : location.moves)
                if (m.fromIndex == index) {
                    // The comparison uses the index read before the loop, so a place is mapped
                    // once: in the meadow 1 becomes 2 and is not then turned into 0 by the
                    // tutorial's move.
                    PersistentKeys::Write(store, lastPlayed, m.toIndex);
                    break;
                }
        }
    }
    if (moved > 0) {
        engine::Log::Info("PackagedCourseMoves: the records of " + std::to_string(moved) +
                          " packaged courses moved to their new list places");
        store.Flush();
    }
    return moved;
}
