// The key catalogue: exact key texts, the defaults a fresh installation reads, and saved values
// of the wrong kind read as defaults instead of breaking their readers.
#include "game/core/PersistentKeys.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace PK = PersistentKeys;
using engine::LogCapture;
using engine::LogLevel;

// The store is empty here, so each value below comes from the key's own default, or from the
// fallback passed in for the horse name.
TEST(PersistentKeysTest, FreshInstallationReadsTheDefaults) {
    const auto store = engine::KeyValueStore::CreateInMemory();
    LogCapture log;
    EXPECT_EQ(PK::Read(*store, PK::purchases), "");
    EXPECT_EQ(PK::Read(*store, PK::selectedHorse), "");
    EXPECT_EQ(PK::Read(*store, PK::horseName.For("horse_mustang"), "Spirit"), "Spirit");
    // Records default to -1, not 0, so a course never ridden stays distinct from a ride with zero
    // faults.
    EXPECT_FLOAT_EQ(PK::Read(*store, PK::recordTime.For("Courses/Meadow/0_easy")), -1.0f);
    EXPECT_EQ(PK::Read(*store, PK::recordErrorCount.For("Courses/Meadow/0_easy")), -1);
    EXPECT_EQ(PK::Read(*store, PK::starCount.For("x")), -1);
    EXPECT_EQ(PK::Read(*store, PK::lastPlayedCourseIndex.For("meadow")), 0);
    EXPECT_EQ(PK::Read(*store, PK::reviewRequest), -1);
    EXPECT_EQ(PK::Read(*store, PK::lastSessionEnd), "0");
    EXPECT_TRUE(PK::IsSet(*store, PK::sound));
    EXPECT_TRUE(PK::IsSet(*store, PK::music));
    EXPECT_TRUE(PK::IsSet(*store, PK::tutorialActive));
    EXPECT_FALSE(PK::IsSet(*store, PK::tutorialStep.For("TUT_JUMP")));
    EXPECT_FALSE(PK::IsSet(*store, PK::enteredTrailer));
    EXPECT_FALSE(PK::ReadDateTime(*store, PK::wofTimeNext).has_value());
    // The text form of this key defaults to "0" just above, yet read as ticks it counts as no time
    // at all.
    EXPECT_FALSE(PK::ReadTicks(*store, PK::lastSessionEnd).has_value());
    EXPECT_EQ(log.entries().size(), 0u); // a missing key is never an error
}

TEST(PersistentKeysTest, KeysAreBuiltByPlainConcatenation) {
    EXPECT_EQ(PK::horseName.For("horse_unicorn").name, "horseNamehorse_unicorn");
    // Record keys put the course path first and the field name last, the reverse of the other keys
    // in this test.
    EXPECT_EQ(PK::recordErrorCount.For("Courses/Meadow/1_medium").name,
              "Courses/Meadow/1_mediumrecordErrorCount");
    EXPECT_EQ(PK::outfitSelected.For("hanoverianPalomino").name, "outfitdata_selected_hanoverianPalomino");
    EXPECT_EQ(PK::parcourStarted.For("beach").name, "parcour_started_beach");
    EXPECT_EQ(PK::item.For("booster_time").name, "item_booster_time");
    const auto legacy = PK::LegacyDecorationKeys();
    // Each legacy key joins a group, the group's tiered name and "bought" with nothing between
    // them. Checking the front, position 14 and the back pins the order of the list as well as the
    // spelling.
    EXPECT_EQ(legacy.front(), "WindMillsWindMills_Tier01bought");
    EXPECT_EQ(legacy[14], "FencesFences_Tier03bought");
    EXPECT_EQ(legacy.back(), "TreesTrees_Tier04bought");
}

TEST(PersistentKeysTest, BadSavedValuesReadAsDefaultsWithALogLine) {
    const auto store = engine::KeyValueStore::CreateInMemory();
    store->SetString("sound", "on");  // wrong kind
    store->SetInt("music", 7);        // a switch is 0 or 1
    store->SetInt("numSessions", -3); // a count is never negative
    store->SetInt("purchases", 12);   // a list that is not text
    // This is the key recordTime.For("x") builds. The kind is right, but an infinite time is still
    // refused.
    store->SetFloat("xrecordTime", std::numeric_limits<float>::infinity());
    store->SetString("wof_timeNext", "2026-13-01 25:00:00");
    // Leading digits are not enough: the text must be a number as a whole, so this does not read
    // as 12.
    store->SetString("last_session_end", "12ab");
    // Capture starts after the bad values are stored, so it sees the reads alone.
    LogCapture log;
    EXPECT_TRUE(PK::IsSet(*store, PK::sound));
    EXPECT_TRUE(PK::IsSet(*store, PK::music));
    EXPECT_EQ(PK::Read(*store, PK::numSessions), 0);
    EXPECT_EQ(PK::Read(*store, PK::purchases), "");
    EXPECT_FLOAT_EQ(PK::Read(*store, PK::recordTime.For("x")), -1.0f);
    EXPECT_FALSE(PK::ReadDateTime(*store, PK::wofTimeNext).has_value());
    EXPECT_FALSE(PK::ReadTicks(*store, PK::lastSessionEnd).has_value());
    // Seven bad values, each read once, give seven warnings in all.
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    // Taking 7 as "on" would also have read true above; this line proves that the value was
    // refused and the default used.
    EXPECT_TRUE(log.Contains("PersistentKeys: bad saved switch under \"music\""));
}

TEST(PersistentKeysTest, WritesRoundTripAndFlushOnlyWhereAsked) {
    const auto store = engine::KeyValueStore::CreateInMemory();
    const int before = store->flushCount();
    PK::Write(*store, PK::selectedParcours, "lakeside");
    PK::Mark(*store, PK::enteredCareStation);
    EXPECT_EQ(store->flushCount(), before);
    PK::Write(*store, PK::recordStars.For("c"), 3);
    PK::Write(*store, PK::recordTime.For("c"), 41.25f);
    // Each of the two record writes flushes once, while the selection and the mark before them
    // wait for a later flush.
    EXPECT_EQ(store->flushCount(), before + 2);
    EXPECT_EQ(PK::Read(*store, PK::selectedParcours), "lakeside");
    EXPECT_TRUE(PK::IsSet(*store, PK::enteredCareStation));
    EXPECT_EQ(store->GetInt("entered_care_station"), 1);
    EXPECT_EQ(PK::Read(*store, PK::recordStars.For("c")), 3);
    EXPECT_FLOAT_EQ(PK::Read(*store, PK::recordTime.For("c")), 41.25f);

    const auto when = engine::DateTime::FromParts(2026, 12, 24, 18, 5, 9);
    ASSERT_TRUE(when.has_value());
    PK::WriteDateTime(*store, PK::dailyVideoTimeNext, *when);
    // Single digits are padded: minute 5 and second 9 are stored as "05" and "09".
    EXPECT_EQ(store->GetString("daily_video_timeNext"), "2026-12-24 18:05:09");
    EXPECT_EQ(PK::ReadDateTime(*store, PK::dailyVideoTimeNext), when);
}
