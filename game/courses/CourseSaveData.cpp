/*
 * Keeps the results of rides in a key-value store, with keys made of a course path plus a suffix
 * for each value. Callers pass full paths; StatsKey shortens absolute ones, and
 * CarryOverAbsoluteKey moves values still stored under the long form before anything is read or
 * compared. SaveCourseUserStats records a finished ride, while GetCourseUserStats can also adopt
 * better results from a second, legacy key. The public operations that use the store fetch it
 * through StoreOrLog and do nothing, or return defaults, when there is none.
 */
#include "game/courses/CourseSaveData.h"

#include "engine/core/Log.h"

#include <array>

namespace {

// Joins the two parts without a separator, so the exact bytes of the course path matter.
std::string Key(std::string_view course, std::string_view suffix) {
    std::string key(course);
    key.append(suffix);
    return key;
}

// Values that are not stored come back as their fallbacks, so a course without any results still
// gives a complete struct.
CourseUserStats ReadStats(const engine::KeyValueStore& store, std::string_view course) {
    CourseUserStats s;
    s.completionTime = store.GetFloat(Key(course, CourseSaveData::completionTimeKey),
                                      PersistentKeys::completionTime.fallback);
    s.recordTime =
        store.GetFloat(Key(course, CourseSaveData::recordTimeKey), PersistentKeys::recordTime.fallback);
    s.starCount = store.GetInt(Key(course, CourseSaveData::starCountKey), PersistentKeys::starCount.fallback);
    s.recordStarCount =
        store.GetInt(Key(course, CourseSaveData::recordStarCountKey), PersistentKeys::recordStars.fallback);
    s.recordErrorPoints = store.GetInt(Key(course, CourseSaveData::recordErrorCountKey),
                                       PersistentKeys::recordErrorCount.fallback);
    s.lastErrorPoints =
        store.GetInt(Key(course, CourseSaveData::errorCountKey), PersistentKeys::errorCount.fallback);
    return s;
}

void WriteStats(engine::KeyValueStore& store, std::string_view course, const CourseUserStats& s) {
    store.SetFloat(Key(course, CourseSaveData::completionTimeKey), s.completionTime);
    store.SetFloat(Key(course, CourseSaveData::recordTimeKey), s.recordTime);
    store.SetInt(Key(course, CourseSaveData::starCountKey), s.starCount);
    store.SetInt(Key(course, CourseSaveData::recordStarCountKey), s.recordStarCount);
    store.SetInt(Key(course, CourseSaveData::recordErrorCountKey), s.recordErrorPoints);
    store.SetInt(Key(course, CourseSaveData::errorCountKey), s.lastErrorPoints);
}

// Must list every key that WriteStats writes. A suffix left out here would stay behind when
// results are deleted or carried over.
constexpr std::array<std::string_view, 6> kStatSuffixes = {
    CourseSaveData::recordTimeKey, CourseSaveData::recordStarCountKey,  CourseSaveData::starCountKey,
    CourseSaveData::errorCountKey, CourseSaveData::recordErrorCountKey, CourseSaveData::completionTimeKey};

// Moves what an earlier build stored under the absolute path to the folder-relative key. Values
// already under the new key win: they were written later.
void CarryOverAbsoluteKey(engine::KeyValueStore& store, std::string_view course, const std::string& key) {
    // Needed for more than speed: with equal keys the loop would find the new key already present,
    // skip the copy and then delete the only value.
    if (key == course) return;
    bool moved = false;
    for (std::string_view suffix : kStatSuffixes) {
        const std::string old = Key(course, suffix);
        const std::optional<engine::KeyValue> value = store.Get(old);
        if (!value) continue;
        const std::string now = Key(key, suffix);
        if (!store.HasKey(now)) {
            // Each value is written back with the type it was stored with, so the typed getters
            // keep finding it.
            if (const auto* i = std::get_if<int32_t>(&*value))
                store.SetInt(now, *i);
            else if (const auto* f = std::get_if<float>(&*value))
                store.SetFloat(now, *f);
            else
                store.SetString(now, std::get<std::string>(*value));
        }
        // Runs even when the new key already had a value, so the old one is dropped and not
        // considered again.
        store.DeleteKey(old);
        moved = true;
    }
    if (moved) {
        engine::Log::Info("CourseSaveData: records of " + key + " carried over from the folder's old place");
        store.Flush();
    }
}

// Touches only the six per-course values; the unlocked count and the last played index stay.
void DeleteStats(engine::KeyValueStore& store, std::string_view course) {
    for (std::string_view suffix : kStatSuffixes)
        store.DeleteKey(Key(course, suffix));
}

} // namespace

// Reduces an absolute path to its last three parts, so the key survives a move of the storage
// folder. "/data/app/courses/forest/one" becomes "courses/forest/one". Relative paths are returned
// unchanged.
std::string CourseSaveData::StatsKey(std::string_view course) {
    if (course.empty() || course.front() != '/') return std::string(course);
    size_t start = course.size();
    for (int part = 0; part < 3; ++part) {
        const size_t slash = start == 0 ? std::string_view::npos : course.rfind('/', start - 1);
        // An absolute path of three parts or fewer, such as "/a/b/c", reaches the leading slash
        // here and is kept whole.
        if (slash == std::string_view::npos || slash == 0) return std::string(course);
        start = slash;
    }
    return std::string(course.substr(start + 1));
}

// The result may be null, so each caller has to test it; `operation` only names the caller in the
// log.
engine::KeyValueStore* CourseSaveData::StoreOrLog(const char* operation) {
    if (!s_store) engine::Log::Error(std::string("CourseSaveData.") + operation + ": no key-value store");
    return s_store;
}

// Resets only these in-memory strings; nothing in the store changes.
void CourseSaveData::ClearSelection() {
    SelectedCourseFilePath.clear();
    SelectedWrongSaveKey.clear();
    SavedUserFileName.clear();
}

void CourseSaveData::SaveCourseUserStats(std::string_view coursePath, float completionTime, int32_t starCount,
                                         int32_t errorPoints, bool isUser) {
    engine::KeyValueStore* store = StoreOrLog("SaveCourseUserStats");
    if (!store) return;
    const std::string course = StatsKey(coursePath);
    // Has to run before the records are read, or a ride would be compared with fallbacks while the
    // real record still sat under the old path.
    CarryOverAbsoluteKey(*store, coursePath, course);
    const float recordTime = store->GetFloat(Key(course, recordTimeKey), PersistentKeys::recordTime.fallback);
    const int32_t recordStars =
        store->GetInt(Key(course, recordStarCountKey), PersistentKeys::recordStars.fallback);
    int32_t recordErrors = store->GetInt(Key(course, recordErrorCountKey), kNoRecordErrors);
    // The edit of a played user course stores -1 as record errors; read that as "no record", or
    // no later ride could ever set a record on the course again.
    if (recordErrors < 0) recordErrors = kNoRecordErrors;

    // Counts a course that is not the player's own when it earns its first stars. The write to
    // recordStarCountKey below then leaves a positive star record, so later rides do not count it
    // again.
    if (starCount > 0 && recordStars < 0 && !isUser) {
        store->SetInt(unlockedCountKey,
                      store->GetInt(unlockedCountKey, PersistentKeys::unlockedCount.fallback) + 1);
    }
    // Fewer errors win whatever the time; with equal errors the shorter time wins, and a negative
    // record time means none is set. Against a record of 4 errors in 60 s, 3 errors in 90 s and 4
    // errors in 58 s are new records, but 5 errors in 40 s is not.
    const bool newRecord = errorPoints < recordErrors || (errorPoints == recordErrors &&
                                                          (completionTime < recordTime || recordTime < 0.0f));
    if (newRecord) {
        store->SetFloat(Key(course, recordTimeKey), completionTime);
        store->SetInt(Key(course, recordErrorCountKey), errorPoints);
    }
    // The star record is kept separately from time and errors, so it can rise on a ride that sets
    // no other record, and it is never lowered here.
    if (recordStars < starCount) store->SetInt(Key(course, recordStarCountKey), starCount);
    store->SetInt(Key(course, starCountKey), starCount);
    store->SetInt(Key(course, errorCountKey), errorPoints);
    store->SetFloat(Key(course, completionTimeKey), completionTime);
    store->Flush();
}

CourseUserStats CourseSaveData::GetCourseUserStats(std::string_view savePath, std::string_view wrongSavekey) {
    engine::KeyValueStore* store = StoreOrLog("GetCourseUserStats");
    if (!store) return {};
    const std::string savekey = StatsKey(savePath);
    CarryOverAbsoluteKey(*store, savePath, savekey);
    const CourseUserStats current = ReadStats(*store, savekey);
    // With an empty legacy key the bare suffixes would be read; with the same key the carry-over
    // would delete what it had just written.
    if (wrongSavekey.empty() || wrongSavekey == savekey || wrongSavekey == savePath) return current;

    const float legacyRecordTime =
        store->GetFloat(Key(wrongSavekey, recordTimeKey), PersistentKeys::recordTime.fallback);
    // Without a positive record time the legacy key holds no finished ride worth adopting. Written
    // as a negation, the test also turns away NaN.
    if (!(legacyRecordTime > 0.0f)) return current;
    const int32_t legacyErrors =
        store->GetInt(Key(wrongSavekey, recordErrorCountKey), PersistentKeys::recordErrorCount.fallback);
    // A legacy result wins if it has an error count and the current one has none, if it has fewer
    // errors, or if errors are equal and it was faster. With 2 errors each, a current 70 s loses
    // to a legacy 60 s.
    const bool legacyBetter =
        (legacyErrors >= 0 && current.recordErrorPoints < 0) ||
        (legacyErrors >= 0 && legacyErrors < current.recordErrorPoints) ||
        (legacyErrors == current.recordErrorPoints && current.recordTime > legacyRecordTime);
    if (!legacyBetter) return current;

    const CourseUserStats legacy = ReadStats(*store, wrongSavekey);
    // All six values are replaced together, the last ride's as well as the records, so they still
    // describe one history. Deleting the legacy key afterwards means the next call finds nothing
    // left to adopt.
    WriteStats(*store, savekey, legacy);
    DeleteStats(*store, wrongSavekey);
    store->Flush();
    return legacy;
}

void CourseSaveData::DeleteCourseStats(std::string_view course) {
    engine::KeyValueStore* store = StoreOrLog("DeleteCourseStats");
    if (!store) return;
    DeleteStats(*store, StatsKey(course));
    // The unshortened path is cleared too; otherwise CarryOverAbsoluteKey would bring its old
    // values back on the next read.
    DeleteStats(*store, course);
    store->Flush();
}

int32_t CourseSaveData::GetTotalUnlockedCourses() {
    engine::KeyValueStore* store = StoreOrLog("GetTotalUnlockedCourses");
    return store ? store->GetInt(unlockedCountKey, PersistentKeys::unlockedCount.fallback) : 0;
}

void CourseSaveData::SetLastPlayedCourseIndex(std::string_view location, int32_t index) {
    engine::KeyValueStore* store = StoreOrLog("SetLastPlayedCourseIndex");
    if (!store) return;
    // The fixed key comes first and the location second, the reverse of the course statistics. The
    // location is used as given, without StatsKey, so the getter must be passed the same spelling.
    store->SetInt(Key(lastPlayedCourseIndexKey, location), index);
    store->Flush();
}

int32_t CourseSaveData::GetLastPlayedCourseIndex(std::string_view location) {
    engine::KeyValueStore* store = StoreOrLog("GetLastPlayedCourseIndex");
    return store ? store->GetInt(Key(lastPlayedCourseIndexKey, location),
                                 PersistentKeys::lastPlayedCourseIndex.fallback)
                 : 0;
}
