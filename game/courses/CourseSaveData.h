#pragma once
// CourseSaveData: per-course results and records, the count of courses finished with stars,
// the last opened list position per location, and the process-wide selection of the course
// being ridden or edited. A static service over the player's key-value store; it has no
// instances. Every write is flushed before the operation returns, so a record survives a crash
// right after the ride. The store is set once at start-up and must outlive its use.
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The six per-course values as GetCourseUserStats answers them (-1 = none).
struct CourseUserStats {
    float completionTime = -1.0f;
    float recordTime = -1.0f;
    int32_t starCount = -1;
    int32_t recordStarCount = -1;
    int32_t recordErrorPoints = -1;
    int32_t lastErrorPoints = -1;
    bool operator==(const CourseUserStats&) const = default;
};

class CourseSaveData {
public:
    // The key texts live in the one key catalogue; these names keep the course code readable.
    static constexpr std::string_view completionTimeKey = PersistentKeys::completionTime.suffix;
    static constexpr std::string_view recordTimeKey = PersistentKeys::recordTime.suffix;
    static constexpr std::string_view recordStarCountKey = PersistentKeys::recordStars.suffix;
    static constexpr std::string_view starCountKey = PersistentKeys::starCount.suffix;
    static constexpr std::string_view errorCountKey = PersistentKeys::errorCount.suffix;
    static constexpr std::string_view recordErrorCountKey = PersistentKeys::recordErrorCount.suffix;
    static constexpr std::string_view unlockedCountKey = PersistentKeys::unlockedCount.name;
    static constexpr std::string_view lastPlayedCourseIndexKey = PersistentKeys::lastPlayedCourseIndex.prefix;
    // Record error points of a course without a record, so that any ride beats it.
    static constexpr int32_t kNoRecordErrors = PersistentKeys::kNoRecordErrors;

    // Selection state; empty at start, never stored.
    static inline std::string SelectedCourseFilePath;
    static inline std::string SelectedWrongSaveKey;
    static inline std::string SavedUserFileName;

    CourseSaveData() = delete;

    static void SetStore(engine::KeyValueStore* store) { s_store = store; }
    static engine::KeyValueStore* Store() { return s_store; }
    static void ClearSelection();

    // The key a course's statistics are stored under. A packaged course keeps its resource path;
    // a user course (an absolute file path) is keyed by its path inside the player folder, the
    // last three parts "courses/LOCATION/NAME", so moving the folder keeps every record. Records
    // that earlier builds stored under the absolute path are carried over once when met.
    static std::string StatsKey(std::string_view course);

    static void SaveCourseUserStats(std::string_view course, float completionTime, int32_t starCount,
                                    int32_t errorPoints, bool isUser);
    // Carries better statistics over from the legacy key first (once; the legacy keys are then
    // removed). An empty legacy key carries nothing.
    static CourseUserStats GetCourseUserStats(std::string_view savekey, std::string_view wrongSavekey);
    static void DeleteCourseStats(std::string_view course);
    static int32_t GetTotalUnlockedCourses();
    static void SetLastPlayedCourseIndex(std::string_view location, int32_t index);
    static int32_t GetLastPlayedCourseIndex(std::string_view location);

private:
    static engine::KeyValueStore* StoreOrLog(const char* operation);

    static inline engine::KeyValueStore* s_store = nullptr;
};
