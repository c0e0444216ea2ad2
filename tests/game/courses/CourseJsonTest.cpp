/*
 * Checks the JSON form of a course read result from three sides: values written by CourseToJson
 * and read back by CourseFromJson keep their exact bits, a result with nothing read still gives a
 * complete object, and malformed text is refused with a message.
 */
#include "game/courses/CourseJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

TEST(CourseJson, DumpAndBuildAreExactInverses) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<uint32_t> bits;
    CourseFileReadResult course;
    course.ok = true;
    course.completionTimeTarget = 75;
    course.lastOrderedObstacleIndex = 3;
    auto& assets = course.courseAssets.emplace();
    // Hand-picked edge values: negative zero, an angle just below 360, and 1e-45f, which rounds to
    // the smallest positive float.
    assets.push_back({"PlayerSpawn", {0.0f, -0.0f, 1.0f}, {0.0f, 359.99997f, 1e-45f}});
    assets.push_back({"quote \" and \\ and ü", {0.1f, 1e10f, -3.4028235e38f}, {90.0f, 180.0f, 270.0f}});
    while (assets.size() < 200) {
        engine::Vec3 v[2];
        for (auto& vec : v) {
            for (int k = 0; k < 3; ++k) {
                float f;
                // Random bit patterns spread over the whole exponent range. Infinities and NaNs
                // are drawn again, because JSON has no number for them.
                do
                    f = std::bit_cast<float>(bits(rng));
                while (!std::isfinite(f));
                vec[k] = f;
            }
        }
        assets.push_back({"random", v[0], v[1]});
    }
    const std::string json = CourseToJson(course);
    const CourseJsonParseResult parsed = CourseFromJson(json);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.completionTimeTarget, 75);
    EXPECT_EQ(parsed.lastOrderedObstacleIndex, 3);
    ASSERT_EQ(parsed.assets.size(), assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) {
        EXPECT_EQ(parsed.assets[i].ObstacleAssetName, assets[i].ObstacleAssetName);
        for (int k = 0; k < 3; ++k) {
            // Bits are compared because -0.0f == 0.0f holds, so a lost sign would pass a plain
            // float comparison.
            EXPECT_EQ(std::bit_cast<uint32_t>(parsed.assets[i].Position[k]),
                      std::bit_cast<uint32_t>(assets[i].Position[k]));
            EXPECT_EQ(std::bit_cast<uint32_t>(parsed.assets[i].Rotation[k]),
                      std::bit_cast<uint32_t>(assets[i].Rotation[k]));
        }
    }
    // The copy keeps the other fields and takes only the parsed assets, so equal text proves the
    // second dump matches the first.
    CourseFileReadResult again = course;
    again.courseAssets = parsed.assets;
    EXPECT_EQ(CourseToJson(again), json);
}

TEST(CourseJson, FailedFileStillShowsWhatWasRead) {
    CourseFileReadResult course;
    EXPECT_EQ(
        CourseToJson(course),
        "{\"ok\": false, \"completionTimeTarget\": -1, \"lastOrderedObstacleIndex\": -1, \"assets\": []}\n");
}

TEST(CourseJson, MalformedSourcesAreRefusedWithAReason) {
    // Some entries are off by little: 4294967296 is 2^32 and fits no 32-bit integer, 1e39 is above
    // the largest float (about 3.4e38), and the byte FF never occurs in UTF-8.
    const char* bad[] = {
        "",
        "[]",
        "{\"completionTimeTarget\": 1, \"lastOrderedObstacleIndex\": 0}",
        "{\"completionTimeTarget\": 1.5, \"lastOrderedObstacleIndex\": 0, \"assets\": []}",
        "{\"completionTimeTarget\": 4294967296, \"lastOrderedObstacleIndex\": 0, \"assets\": []}",
        "{\"completionTimeTarget\": 1, \"lastOrderedObstacleIndex\": 0, \"assets\": [], \"extra\": 1}",
        "{\"completionTimeTarget\": 1, \"lastOrderedObstacleIndex\": 0, \"assets\": [{\"name\": 3, "
        "\"position\": [0,0,0], \"rotation\": [0,0,0]}]}",
        "{\"completionTimeTarget\": 1, \"lastOrderedObstacleIndex\": 0, \"assets\": [{\"name\": \"a\", "
        "\"position\": [0,0], \"rotation\": [0,0,0]}]}",
        "{\"completionTimeTarget\": 1, \"lastOrderedObstacleIndex\": 0, \"assets\": [{\"name\": \"a\", "
        "\"position\": [0,0,1e39], \"rotation\": [0,0,0]}]}",
        "{\"completionTimeTarget\": 1, \"lastOrderedObstacleIndex\": 0, \"assets\": [{\"name\": \"\xFF\", "
        "\"position\": [0,0,0], \"rotation\": [0,0,0]}]}",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const CourseJsonParseResult parsed = CourseFromJson(text);
        EXPECT_FALSE(parsed.ok);
        EXPECT_FALSE(parsed.error.empty());
    }
}
