#include "game/courses/CourseSaveData.h"
#include "game/courses/PackagedCourseMoves.h"

#include "FakeKeyValueStore.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCourse = "Courses/forest/0_a";
constexpr const char* kLegacy = "Courses/parcour_forest/0_a";

class CourseSaveDataTest : public ::testing::Test {
protected:
    void SetUp() override { CourseSaveData::SetStore(&m_store); }
    void TearDown() override { CourseSaveData::SetStore(nullptr); }

    void Ride(float time, int stars, int errors, bool isUser = false) {
        const int before = m_store.flushCount();
        CourseSaveData::SaveCourseUserStats(kCourse, time, stars, errors, isUser);
        EXPECT_EQ(m_store.flushCount(), before + 1);
    }
    CourseUserStats Stats() { return CourseSaveData::GetCourseUserStats(kCourse, ""); }

    FakeKeyValueStore m_store;
};

} // namespace

TEST_F(CourseSaveDataTest, FreshCourseHasNoStatistics) {
    EXPECT_EQ(Stats(), CourseUserStats{});
    EXPECT_EQ(CourseSaveData::GetTotalUnlockedCourses(), 0);
}

TEST_F(CourseSaveDataTest, FirstZeroStarRideSetsRecordButUnlocksNothing) {
    Ride(40.5f, 0, 3);
    const CourseUserStats s = Stats();
    EXPECT_FLOAT_EQ(s.recordTime, 40.5f);
    EXPECT_EQ(s.recordErrorPoints, 3);
    EXPECT_EQ(s.recordStarCount, 0);
    EXPECT_EQ(CourseSaveData::GetTotalUnlockedCourses(), 0);
    Ride(50.0f, 2, 0);
    EXPECT_EQ(CourseSaveData::GetTotalUnlockedCourses(), 0); // record stars were 0, not absent
}

TEST_F(CourseSaveDataTest, FirstStarredRideUnlocksOncePerCourse) {
    Ride(40.0f, 1, 4);
    Ride(30.0f, 3, 0);
    EXPECT_EQ(CourseSaveData::GetTotalUnlockedCourses(), 1);
    CourseSaveData::SaveCourseUserStats("Courses/forest/1_b", 20.0f, 2, 0, true);
    EXPECT_EQ(CourseSaveData::GetTotalUnlockedCourses(), 1); // user rides do not count
}

TEST_F(CourseSaveDataTest, RecordRule) {
    struct Step {
        float time;
        int errors;
        float recordTime;
        int recordErrors;
    };
    // Starting from a record of 3 errors in 40 s.
    const Step steps[] = {
        {40.0f, 3, 40.0f, 3}, // same errors, same time: not a record
        {39.0f, 3, 39.0f, 3}, // same errors, strictly faster
        {55.0f, 2, 55.0f, 2}, // fewer errors win over time
        {10.0f, 6, 55.0f, 2}, // more errors never win
    };
    Ride(40.0f, 1, 3);
    for (const Step& s : steps) {
        Ride(s.time, 1, s.errors);
        const CourseUserStats stats = Stats();
        EXPECT_FLOAT_EQ(stats.recordTime, s.recordTime);
        EXPECT_EQ(stats.recordErrorPoints, s.recordErrors);
        EXPECT_FLOAT_EQ(stats.completionTime, s.time);
        EXPECT_EQ(stats.lastErrorPoints, s.errors);
    }
}

TEST_F(CourseSaveDataTest, RecordStarsKeepTheMost) {
    Ride(40.0f, 2, 0);
    Ride(50.0f, 1, 4);
    const CourseUserStats s = Stats();
    EXPECT_EQ(s.recordStarCount, 2);
    EXPECT_EQ(s.starCount, 1);
}

TEST_F(CourseSaveDataTest, EditResetThenLaterRideSetsRecordAgain) {
    Ride(40.0f, 2, 2);
    Ride(-1.0f, -1, -1); // the editor reports an edited course this way
    CourseUserStats s = Stats();
    EXPECT_FLOAT_EQ(s.recordTime, -1.0f);
    EXPECT_EQ(s.recordErrorPoints, -1);
    EXPECT_EQ(s.recordStarCount, 2);
    EXPECT_EQ(s.starCount, -1);
    EXPECT_EQ(s.lastErrorPoints, -1);
    EXPECT_FLOAT_EQ(s.completionTime, -1.0f);

    // Record errors of -1 mean "no record": the next ride is the new record.
    Ride(70.0f, 1, 8);
    s = Stats();
    EXPECT_FLOAT_EQ(s.recordTime, 70.0f);
    EXPECT_EQ(s.recordErrorPoints, 8);
}

TEST_F(CourseSaveDataTest, LegacyRecordIsCarriedOverOnce) {
    m_store.SetFloat(std::string(kLegacy) + "recordTime", 30.0f);
    m_store.SetInt(std::string(kLegacy) + "recordErrorCount", 1);
    m_store.SetFloat(std::string(kLegacy) + "completionTime", 33.0f);
    m_store.SetInt(std::string(kLegacy) + "starCount", 2);
    m_store.SetInt(std::string(kLegacy) + "recordStars", 3);
    m_store.SetInt(std::string(kLegacy) + "errorCount", 4);
    const int flushes = m_store.flushCount();

    const CourseUserStats carried = CourseSaveData::GetCourseUserStats(kCourse, kLegacy);
    const CourseUserStats expected{33.0f, 30.0f, 2, 3, 1, 4};
    EXPECT_EQ(carried, expected);
    EXPECT_EQ(m_store.flushCount(), flushes + 1);
    EXPECT_EQ(Stats(), expected);
    EXPECT_EQ(m_store.size(), 6u); // only the current key's six values remain

    EXPECT_EQ(CourseSaveData::GetCourseUserStats(kCourse, kLegacy), expected);
    EXPECT_EQ(m_store.flushCount(), flushes + 1); // nothing left to carry
}

TEST_F(CourseSaveDataTest, LegacyCarryOverConditions) {
    struct Case {
        const char* what;
        float legacyTime; // <= -2: absent
        int legacyErrors;
        bool currentRide; // current record: 2 errors in 40 s
        bool carried;
    };
    const Case cases[] = {
        {"legacy time absent", -2.0f, 0, false, false},
        {"legacy time 0", 0.0f, 0, false, false},
        {"no current record", 50.0f, 5, false, true},
        {"fewer legacy errors", 90.0f, 1, true, true},
        {"more legacy errors", 10.0f, 3, true, false},
        {"equal errors, legacy faster", 39.0f, 2, true, true},
        {"equal errors, equal time", 40.0f, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_store.DeleteAll();
        if (c.currentRide) Ride(40.0f, 1, 2);
        if (c.legacyTime > -2.0f) m_store.SetFloat(std::string(kLegacy) + "recordTime", c.legacyTime);
        m_store.SetInt(std::string(kLegacy) + "recordErrorCount", c.legacyErrors);
        const CourseUserStats s = CourseSaveData::GetCourseUserStats(kCourse, kLegacy);
        EXPECT_EQ(m_store.HasKey(std::string(kLegacy) + "recordErrorCount"), !c.carried);
        EXPECT_EQ(s.recordErrorPoints, c.carried ? c.legacyErrors : (c.currentRide ? 2 : -1));
    }
}

TEST_F(CourseSaveDataTest, DeleteKeepsUnlockedCount) {
    Ride(40.0f, 1, 0);
    CourseSaveData::DeleteCourseStats(kCourse);
    EXPECT_EQ(Stats(), CourseUserStats{});
    EXPECT_EQ(CourseSaveData::GetTotalUnlockedCourses(), 1);
    EXPECT_EQ(m_store.size(), 1u);
}

TEST_F(CourseSaveDataTest, LastPlayedIndexPerLocation) {
    CourseSaveData::SetLastPlayedCourseIndex("parcour_forest", 4);
    CourseSaveData::SetLastPlayedCourseIndex("parcour_forest_editor", 1);
    EXPECT_EQ(m_store.flushCount(), 2);
    EXPECT_EQ(m_store.GetInt("lastPlayedCourseIndexparcour_forest"), 4);
    EXPECT_EQ(CourseSaveData::GetLastPlayedCourseIndex("parcour_forest_editor"), 1);
    EXPECT_EQ(CourseSaveData::GetLastPlayedCourseIndex("parcour_beach"), 0);
    EXPECT_EQ(CourseSaveData::GetLastPlayedCourseIndex("parcour_forest"), 4);
}

// The player's own courses are keyed by their place inside the player folder, so a folder moved
// elsewhere (another user name, a restored backup) keeps its records; an earlier build's keys,
// made of the absolute path, are carried over the first time they are met.
TEST_F(CourseSaveDataTest, UserCourseRecordsFollowAMovedPlayerFolder) {
    const std::string before = "/home/anna/.local/share/hoofline/courses/meadow/my course";
    const std::string after = "/media/backup/hoofline/courses/meadow/my course";
    EXPECT_EQ(CourseSaveData::StatsKey(before), "courses/meadow/my course");
    EXPECT_EQ(CourseSaveData::StatsKey(kCourse), kCourse) << "packaged courses keep their resource path";

    CourseSaveData::SaveCourseUserStats(before, 31.5f, 3, 0, false);
    const CourseUserStats moved = CourseSaveData::GetCourseUserStats(after, "");
    EXPECT_FLOAT_EQ(moved.recordTime, 31.5f);
    EXPECT_EQ(moved.recordStarCount, 3);

    // What an earlier build stored under the absolute path.
    const std::string old = "/home/ben/hoofline/courses/forest/jumps";
    m_store.SetFloat(old + "recordTime", 44.0f);
    m_store.SetInt(old + "recordErrorCount", 4);
    m_store.SetInt(old + "recordStars", 1);
    const CourseUserStats carried = CourseSaveData::GetCourseUserStats(old, "");
    EXPECT_FLOAT_EQ(carried.recordTime, 44.0f);
    EXPECT_EQ(carried.recordErrorPoints, 4);
    EXPECT_FALSE(m_store.HasKey(old + "recordTime")) << "carried over once";
    EXPECT_FLOAT_EQ(m_store.GetFloat("courses/forest/jumpsrecordTime", -1.0f), 44.0f);
    EXPECT_EQ(CourseSaveData::GetCourseUserStats("/elsewhere/courses/forest/jumps", "").recordStarCount, 1);

    CourseSaveData::DeleteCourseStats(after);
    EXPECT_EQ(CourseSaveData::GetCourseUserStats(before, ""), CourseUserStats{});
}

// The practice course moved to the front of every list: a player's records from the earlier
// layout follow their courses once, and nothing else is touched.
TEST(PackagedCourseMoves, RecordsOfTheEarlierLayoutFollowTheirCoursesOnce) {
    FakeKeyValueStore store;
    // Meadow: 0_easy and 1_easy ridden, the list last opened at the tutorial (then third).
    store.SetInt("Courses/Meadow/0_easyrecordStars", 3);
    store.SetFloat("Courses/Meadow/0_easyrecordTime", 8.9f);
    store.SetInt("Courses/Meadow/1_easyrecordStars", 2);
    store.SetInt("Courses/Meadow/2_tutorialstarCount", 1);
    store.SetInt("lastPlayedCourseIndexmeadow", 2);
    // Lakeside, under the legacy key of an earlier release: its hard course.
    store.SetInt("Courses/lakeside/2_hardrecordStars", 2);
    // Forest: its new first easy course already has a record of its own, which stays.
    store.SetInt("Courses/Forest/0_easyrecordStars", 1);
    store.SetInt("Courses/Forest/1_easyrecordStars", 3);

    EXPECT_EQ(MovePackagedCourseRecords(store), 4);
    EXPECT_EQ(store.GetInt("Courses/Meadow/1_easyrecordStars", -1), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("Courses/Meadow/1_easyrecordTime", -1.0f), 8.9f);
    EXPECT_EQ(store.GetInt("Courses/Meadow/2_easyrecordStars", -1), 2);
    EXPECT_EQ(store.GetInt("Courses/Meadow/0_tutorialstarCount", -1), 1);
    EXPECT_FALSE(store.HasKey("Courses/Meadow/0_easyrecordStars"));
    EXPECT_FALSE(store.HasKey("Courses/Meadow/2_tutorialstarCount"));
    EXPECT_EQ(store.GetInt("lastPlayedCourseIndexmeadow", -1), 0);
    EXPECT_EQ(store.GetInt("Courses/lakeside/4_hardrecordStars", -1), 2);
    EXPECT_EQ(store.GetInt("Courses/Forest/1_easyrecordStars", -1), 3);
    EXPECT_EQ(store.GetInt("Courses/Forest/0_easyrecordStars", -1), 1);

    // Played on in the new layout, the next start moves nothing again.
    store.SetInt("Courses/Meadow/1_easyrecordStars", 1);
    store.SetInt("lastPlayedCourseIndexmeadow", 1);
    EXPECT_EQ(MovePackagedCourseRecords(store), 0);
    EXPECT_EQ(store.GetInt("Courses/Meadow/1_easyrecordStars", -1), 1);
    EXPECT_EQ(store.GetInt("Courses/Meadow/2_easyrecordStars", -1), 2);
    EXPECT_EQ(store.GetInt("lastPlayedCourseIndexmeadow", -1), 1);
}

TEST(PackagedCourseMoves, APlayerOfTheNewLayoutKeepsEverything) {
    FakeKeyValueStore store;
    store.SetInt("Courses/Meadow/1_easyrecordStars", 3);
    store.SetInt("Courses/Meadow/0_tutorialrecordStars", 2);
    store.SetInt("lastPlayedCourseIndexmeadow", 1);
    EXPECT_EQ(MovePackagedCourseRecords(store), 0);
    EXPECT_EQ(store.GetInt("Courses/Meadow/1_easyrecordStars", -1), 3);
    EXPECT_FALSE(store.HasKey("Courses/Meadow/2_easyrecordStars"));
    EXPECT_EQ(store.GetInt("lastPlayedCourseIndexmeadow", -1), 1);
}
