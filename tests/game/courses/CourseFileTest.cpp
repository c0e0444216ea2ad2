/*
 * Checks the course file format from both sides. Files spelled out byte by byte test the reader
 * and the writer apart from each other, so a mistake shared by both would still show, and round
 * trips check that the two agree. A file holds a record count and a target time, then the records,
 * each a length-prefixed name and six floats, then the index of the last ordered obstacle. The
 * tests on CourseData load the same bytes and look at its logging, its damaged state and the names
 * it takes from the path.
 */
#include "game/courses/CourseFile.h"
#include "game/courses/CourseData.h"

#include "CourseBytes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace course_bytes;

namespace {

// The last name has 14 letters but 15 bytes in UTF-8, so a length prefix that counted letters
// would break the round trip.
std::vector<ObstacleData> SampleRecords() {
    return {
        {"PlayerSpawn", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"forest_oxer", {1.5f, -0.25f, 12.0f}, {0.0f, 90.0f, 359.99f}},
        {"Wassergraben ü", {-3.1f, 0.0f, 1e-7f}, {10.0f, 180.0f, 0.0f}},
    };
}

} // namespace

TEST(CourseFile, WriterMatchesTheByteLayoutAndReadsBack) {
    const std::vector<ObstacleData> records = {{"ab", {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}};
    const CourseFileWriteResult written = WriteCourseFile(45, records, 0);
    ASSERT_TRUE(written.ok);

    // In all 8 header bytes, 1 + 2 + 24 for the record and 4 for the index: 39 bytes.
    std::vector<uint8_t> expected = Header(1, 45);
    Record(expected, "ab", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
    Int(expected, 0);
    EXPECT_EQ(written.bytes, expected);

    const CourseFileReadResult read = ReadCourseFile(expected);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.completionTimeTarget, 45);
    EXPECT_EQ(read.lastOrderedObstacleIndex, 0);
    ASSERT_TRUE(read.courseAssets.has_value());
    EXPECT_EQ(*read.courseAssets, records);
}

TEST(CourseFile, RoundTripKeepsEveryBit) {
    std::vector<ObstacleData> records = SampleRecords();
    // Negative zero, the smallest float above zero and one near the largest are all finite, so
    // they must be accepted and kept exactly.
    records.push_back({"neg zero", {-0.0f, std::numeric_limits<float>::denorm_min(), 3.4e38f}, {0, 0, 0}});
    const CourseFileWriteResult written = WriteCourseFile(-1, records, 2);
    ASSERT_TRUE(written.ok);
    const CourseFileReadResult read = ReadCourseFile(written.bytes);
    ASSERT_TRUE(read.ok) << read.error;
    // Fatal, because the loop below indexes the read records by the size of the written ones.
    ASSERT_EQ(read.courseAssets->size(), records.size());
    EXPECT_EQ(read.completionTimeTarget, -1);
    EXPECT_EQ(read.lastOrderedObstacleIndex, 2);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ObstacleData& a = records[i];
        const ObstacleData& b = (*read.courseAssets)[i];
        EXPECT_EQ(a.ObstacleAssetName, b.ObstacleAssetName);
        for (int k = 0; k < 3; ++k) {
            // Compared as bits, since == takes -0.0 and 0.0 for equal and would miss a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(a.Position[k]), std::bit_cast<uint32_t>(b.Position[k]));
            EXPECT_EQ(std::bit_cast<uint32_t>(a.Rotation[k]), std::bit_cast<uint32_t>(b.Rotation[k]));
        }
    }
}

TEST(CourseFile, NameOf200BytesHasTwoBytePrefix) {
    const std::string name(200, 'x');
    const std::vector<ObstacleData> records = {{name, {0, 0, 0}, {0, 0, 0}}};
    const CourseFileWriteResult written = WriteCourseFile(10, records, -1);
    ASSERT_TRUE(written.ok);
    ASSERT_GT(written.bytes.size(), 10u);
    // The length is stored seven bits at a time, lowest first, with the top bit set while more
    // follow. For 200 the low bits are 72 (0x48), giving 0xC8, and 200 >> 7 leaves 0x01. The
    // prefix starts at byte 8, right after the header.
    EXPECT_EQ(written.bytes[8], 0xC8);
    EXPECT_EQ(written.bytes[9], 0x01);
    EXPECT_EQ(written.bytes[10], 'x');
    const CourseFileReadResult read = ReadCourseFile(written.bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ((*read.courseAssets)[0].ObstacleAssetName, name);
}

TEST(CourseFile, FileEndingAfterLastRecordHasUnknownOrderedIndex) {
    std::vector<uint8_t> bytes = Header(1, 30);
    Record(bytes, "PlayerSpawn", {0, 0, 0, 0, 0, 0});
    // The file stops at 8 + 36 = 44 bytes. A missing index is not an error; it reads as -1, unlike
    // one that is cut partway.
    const CourseFileReadResult read = ReadCourseFile(bytes);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.lastOrderedObstacleIndex, -1);
    EXPECT_EQ(read.courseAssets->size(), 1u);
}

TEST(CourseFile, EmptyCourseWithIndexReads) {
    std::vector<uint8_t> bytes = Header(0, -1);
    // The index comes back as stored, even 7 for a course with no records, so a successful read
    // does not promise that it lies within the records.
    Int(bytes, 7);
    const CourseFileReadResult read = ReadCourseFile(bytes);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.courseAssets.has_value());
    EXPECT_TRUE(read.courseAssets->empty());
    EXPECT_EQ(read.lastOrderedObstacleIndex, 7);
}

// Every broken file fails the load; `kept` is how many records a consumer still gets (-1:
// no array at all, so nothing was allocated for the announced count).
struct BrokenFile {
    const char* what;
    std::vector<uint8_t> bytes;
    int kept;
};

// Builds the files the reader must refuse. A fault found in the header or the count keeps no array
// at all; a fault inside a record keeps the records before it.
std::vector<BrokenFile> BrokenFiles() {
    std::vector<BrokenFile> cases;
    cases.push_back({"empty", {}, -1});
    // One byte short of the eight a header needs.
    cases.push_back({"seven bytes", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF}, -1});
    cases.push_back({"negative N", Header(-1, 10), -1});
    cases.push_back({"N = INT32_MIN", Header(INT32_MIN, 10), -1});
    {
        // At 25 bytes or more a record, this count would need 50,000,000,000 bytes, a product too
        // large for 32 bits, so the check against the file size must not overflow.
        std::vector<uint8_t> b = Header(2000000000, 10);
        Record(b, "PlayerSpawn", {0, 0, 0, 0, 0, 0});
        cases.push_back({"huge N", b, -1});
    }
    {
        // Two minimal records need 50 bytes; 49 are there.
        std::vector<uint8_t> b = Header(2, 10);
        // A record takes at least 25 bytes: one for the length of an empty name and 24 for the six
        // floats.
        b.resize(8 + 49, 0);
        cases.push_back({"N one more than the bytes hold", b, -1});
    }
    {
        std::vector<uint8_t> b = Header(2, 10);
        Record(b, "PlayerSpawn", {0, 0, 0, 0, 0, 0});
        Record(b, "oxer", {1, 2, 3, 4, 5, 6});
        // Cuts into the last float. The remaining 62 bytes after the header could still hold two
        // minimal records, so the count passes and the fault shows only in the second record.
        b.erase(b.end() - 3, b.end());
        cases.push_back({"truncated second record", b, 1});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        // Decodes to 32 set bits, which would turn negative as a signed length. The 40 bytes after
        // it let the count check pass, so the prefix itself is what gets refused.
        b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
        b.resize(b.size() + 40, 'a');
        cases.push_back({"length prefix above 31 bits", b, 0});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        // Five bytes are enough for a 32-bit length, so a fifth byte that still announces another
        // must end the read.
        b.insert(b.end(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
        b.resize(b.size() + 40, 'a');
        cases.push_back({"length prefix of six bytes", b, 0});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        // The length byte and the 24 that follow make up exactly one minimal record, so the count
        // is accepted and the name is what fails.
        b.push_back(100); // 100 name bytes announced, 24 follow
        b.resize(b.size() + 24, 'a');
        cases.push_back({"string length past the end", b, 0});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        // 0xC3 opens a two-byte sequence, but "(" can't continue one.
        Record(b, "bad \xC3(", {0, 0, 0, 0, 0, 0});
        cases.push_back({"invalid UTF-8", b, 0});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        // Two bytes spelling "/", which UTF-8 allows only in its one-byte form.
        Record(b, "\xC0\xAF", {0, 0, 0, 0, 0, 0});
        cases.push_back({"overlong UTF-8", b, 0});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        // These bytes encode U+D800, half of a surrogate pair and not a character of its own.
        Record(b, "\xED\xA0\x80", {0, 0, 0, 0, 0, 0});
        cases.push_back({"UTF-16 surrogate", b, 0});
    }
    {
        std::vector<uint8_t> b = Header(2, 10);
        Record(b, "PlayerSpawn", {0, 0, 0, 0, 0, 0});
        Record(b, "oxer", {0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0});
        cases.push_back({"NaN position", b, 1});
    }
    {
        std::vector<uint8_t> b = Header(1, 10);
        Record(b, "oxer", {0, 0, 0, 0, std::numeric_limits<float>::infinity(), 0});
        cases.push_back({"infinite angle", b, 0});
    }
    return cases;
}

TEST(CourseFile, BrokenFilesFailWithoutLargeAllocation) {
    for (const BrokenFile& c : BrokenFiles()) {
        SCOPED_TRACE(c.what);
        // A refused file still returns a usable result: an error text, an index of -1 and whatever
        // records were read before the fault.
        const CourseFileReadResult read = ReadCourseFile(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(read.lastOrderedObstacleIndex, -1);
        if (c.kept < 0) {
            EXPECT_FALSE(read.courseAssets.has_value());
        } else {
            ASSERT_TRUE(read.courseAssets.has_value());
            EXPECT_EQ(read.courseAssets->size(), static_cast<std::size_t>(c.kept));
            // Nothing beyond what the bytes could hold was reserved.
            EXPECT_LE(read.courseAssets->capacity(), c.bytes.size() / kMinCourseRecordBytes);
        }
    }
}

TEST(CourseFile, LoadRawDataLogsAFailure) {
    engine::LogCapture log;
    CourseData course("Courses/forest/0_a");
    const std::vector<uint8_t> bytes = Header(-5, 12);
    EXPECT_FALSE(course.LoadRawData(bytes));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(course.CourseAssets().has_value());
    // A new CourseData starts with 0 here, so -1 shows that the failed load has set it.
    EXPECT_EQ(course.LastOrderedObstacleIndex(), -1);
}

TEST(CourseFile, MissingPackagedResourceFailsSilently) {
    // A resource that does not exist returns false without a log line, while bytes that are there
    // but broken are logged. The first call supplies a loader that finds nothing; the second uses
    // the default one.
    engine::LogCapture log;
    CourseData course("Courses/forest/9_z");
    EXPECT_FALSE(
        course.LoadRawData(false, [](std::string_view) { return std::optional<std::vector<uint8_t>>(); }));
    EXPECT_FALSE(course.LoadRawData(false));
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST(CourseFile, WriterRefusesWhatTheReaderWouldRefuse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first set only the second record is bad, so a writer that stopped halfway would
    // already have bytes for the first. 0xFF never occurs in valid UTF-8.
    const std::vector<std::vector<ObstacleData>> bad = {
        {{"ok", {0, 0, 0}, {0, 0, 0}}, {"bad\xFF", {0, 0, 0}, {0, 0, 0}}},
        {{"ok", {nan, 0, 0}, {0, 0, 0}}},
        {{"ok", {0, 0, 0}, {0, -std::numeric_limits<float>::infinity(), 0}}},
    };
    for (const auto& records : bad) {
        const CourseFileWriteResult written = WriteCourseFile(10, records, 0);
        EXPECT_FALSE(written.ok);
        // A refusal leaves no partial output that could be saved by mistake.
        EXPECT_TRUE(written.bytes.empty());
    }
}

TEST(CourseData, FileNameAndDifficultyCode) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* code;
    };
    // The file name is the last path part without its extension. The code is the text between its
    // first and second underscore, or the whole name when there is none: "3_b_more.bytes" gives
    // "3_b_more" and then "b", while "7_" gives an empty code.
    const Case cases[] = {
        {"Courses/forest/3_b", "3_b", "b"},
        {"Courses/forest/3_b_river jump", "3_b_river jump", "b"},
        {"Courses/forest/3_b_more.bytes", "3_b_more", "b"},
        {"/data/forest/mycourse", "mycourse", "mycourse"},
        {"/data/forest/7_", "7_", ""},
        {"/data/forest/a.b", "a", "a"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CourseData course(c.path);
        EXPECT_EQ(course.FileName(), c.fileName);
        EXPECT_EQ(course.DifficultyCode(), c.code);
        EXPECT_EQ(course.CompletionTimeTarget(), -1);
        // Before any load the index is 0; -1 appears only after a load that found no index or
        // failed.
        EXPECT_EQ(course.LastOrderedObstacleIndex(), 0);
        EXPECT_FALSE(course.CourseAssets().has_value());
    }
}

TEST(CourseData, PathsJoinWithOneSlash) {
    EXPECT_EQ(PackagedCoursePath("forest", "0_a_start"), "Courses/forest/0_a_start");
    EXPECT_EQ(UserCoursePath("/home/p/.local/share/hoofline", "forest", "Mine"),
              "/home/p/.local/share/hoofline/forest/Mine");
    // A root that already ends in a slash does not get a second one.
    EXPECT_EQ(UserCoursePath("/store/", "forest", "Mine"), "/store/forest/Mine");
}

TEST(SaveResult, Names) {
    EXPECT_STREQ(SaveResultName(SaveResult::SUCCESS), "SUCCESS");
    EXPECT_STREQ(SaveResultName(SaveResult::OBSTACLEERRORS), "OBSTACLEERRORS");
    EXPECT_STREQ(SaveResultName(SaveResult::PLAYERSPAWNMISSING), "PLAYERSPAWNMISSING");
    EXPECT_STREQ(SaveResultName(SaveResult::FILEERROR), "FILEERROR");
    // Pins the number behind the name, so reordering the values would show here.
    EXPECT_EQ(static_cast<int>(SaveResult::FILEERROR), 3);
    // A number outside the enum still gives readable text.
    EXPECT_STREQ(SaveResultName(static_cast<SaveResult>(9)), "undefined");
}

// A file cut inside its trailing index keeps its whole records but says it was cut; a file cut
// inside a record is damaged, whatever records came before the cut.
TEST(CourseFile, CutFilesAreReportedAndACutRecordMarksTheCourseDamaged) {
    // The layout is 8 bytes of header, 36 and 30 for the two records, and 4 for the index: 78 in
    // all.
    std::vector<uint8_t> whole = Header(2, 30);
    Record(whole, "PlayerSpawn", {0, 0, 0, 0, 0, 0});
    Record(whole, "fence", {1, 0, 5, 0, 90, 0});
    Int(whole, 1);
    // Cuts of one to three bytes end inside the index. Four would remove it entirely, which reads
    // as a file without one.
    for (size_t cut = 1; cut < 4; ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        engine::LogCapture log;
        CourseData course("/p/courses/Meadow/mine");
        EXPECT_TRUE(course.LoadRawData(bytes)) << "both records are whole";
        EXPECT_FALSE(course.Damaged());
        EXPECT_EQ(course.LastOrderedObstacleIndex(), -1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ends inside its last-ordered index"));
    }
    // Cuts of 5, 11, 17, 23 and 29 bytes all end inside the 30-byte fence record. Up to 17 at
    // least 53 bytes follow the header, enough for two minimal records, so the first is kept. From
    // 23 on at most 47 are left, the count is refused and there is no array, hence the condition
    // below.
    for (size_t cut = 5; cut < 30; cut += 6) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        CourseData course("/p/courses/Meadow/mine");
        EXPECT_FALSE(course.LoadRawData(bytes));
        EXPECT_TRUE(course.Damaged());
        // The rules keep what came before the cut, when the count still fitted the bytes.
        if (course.CourseAssets()) {
            EXPECT_LE(course.CourseAssets()->size(), 1u);
        }
    }
    CourseData intact("/p/courses/Meadow/mine");
    EXPECT_TRUE(intact.LoadRawData(whole));
    EXPECT_FALSE(intact.Damaged());
}
