/*
 * Tests how a placed course becomes a file in a player's location folder, and what is left behind
 * when that fails. CourseData::Save first refuses unusable placements, then writes; the tests
 * compare the old bytes and look for leftover temporary files after a failure. CheckUserCourseName
 * decides which names may be used, and SaveNewUserCourse joins that check with the save and
 * updates the current course and the static selection in CourseSaveData. Because that selection
 * outlives a test, the fixture clears it before and after each one.
 */
#include "game/courses/CourseData.h"
#include "game/courses/CourseSaveData.h"
#include "game/courses/UserCourseSave.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The only helper that sets the second value to true; the tests that expect a successful save
// include this object.
PlacedCourseObject Spawn() {
    return {"PlayerSpawn", true, 0, {0, 0, 0}, {0, 0, 0}};
}
// Any overlap count above 0 makes Save answer OBSTACLEERRORS, so the default of 0 gives an
// obstacle that can be saved.
PlacedCourseObject Obstacle(const char* name, int overlaps = 0) {
    return {std::string(name), false, overlaps, {1, 0, 5}, {0, 90, 0}};
}
// Has no name, so Save leaves it out of the file, yet it still takes up an index in the placed
// list.
PlacedCourseObject Placeholder() {
    return {std::nullopt, false, 0, {2, 0, 2}, {0, 0, 0}};
}

// Reads raw bytes without text conversion. A file that cannot be opened gives an empty vector
// rather than an error.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A storage folder with one location folder, removed again after the test.
class CourseSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        m_root =
            fs::temp_directory_path() / ("hoofline-course-save-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left a folder with the same name. The location folder must be
        // made here, since a save does not create it.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "forest");
        CourseSaveData::ClearSelection();
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
        CourseSaveData::ClearSelection();
    }

    std::string CoursePath(const char* name) const { return UserCoursePath(m_root.string(), "forest", name); }

    // Everything in the storage folder apart from the location folder and its courses.
    std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        for (const auto& e : fs::recursive_directory_iterator(m_root)) {
            const std::string name = e.path().filename().string();
            // Counts regular files that end in .tmp or carry the player folder's temporary marker;
            // a normally named course is not stray.
            if (e.is_regular_file() &&
                (name.ends_with(".tmp") ||
                 name.find(engine::PlayerFolder::kTemporaryMarker) != std::string::npos))
                stray.push_back(e.path().string());
        }
        return stray;
    }

    // Saves a valid course with a target of 99, unlike the later attempts in the tests, and keeps
    // its bytes as the baseline. ASSERT_EQ leaves only this helper when it fails, and m_oldBytes
    // then stays empty.
    void WriteOldCourse(const std::string& path) {
        CourseData old(path);
        const std::vector<PlacedCourseObject> placed = {Spawn(), Obstacle("old_fence")};
        ASSERT_EQ(old.Save(placed, 99, 1), SaveResult::SUCCESS);
        m_oldBytes = ReadAll(path);
    }

    fs::path m_root;
    std::vector<uint8_t> m_oldBytes;
};

} // namespace

TEST_F(CourseSaveTest, RefusalsComeInTheirOrderAndWriteNothing) {
    const std::string path = CoursePath("Mine");
    WriteOldCourse(path);
    struct Case {
        const char* what;
        std::vector<PlacedCourseObject> placed;
        SaveResult expected;
    };
    // Overlaps are reported ahead of a missing spawn: the second case has both problems and
    // expects OBSTACLEERRORS. A placeholder does not stand in for the spawn.
    const Case cases[] = {
        {"nothing placed", {}, SaveResult::PLAYERSPAWNMISSING},
        {"overlap before a missing spawn", {Obstacle("a"), Obstacle("b", 2)}, SaveResult::OBSTACLEERRORS},
        {"overlap with a spawn", {Spawn(), Obstacle("a", 1)}, SaveResult::OBSTACLEERRORS},
        {"no spawn", {Obstacle("a"), Obstacle("b")}, SaveResult::PLAYERSPAWNMISSING},
        {"only a placeholder", {Placeholder()}, SaveResult::PLAYERSPAWNMISSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseData course(path);
        EXPECT_EQ(course.Save(c.placed, 60, 1), c.expected);
        EXPECT_EQ(ReadAll(path), m_oldBytes);
        // The object takes over the new target of 60 even when the save is refused; only the file
        // keeps its old content.
        EXPECT_EQ(course.CompletionTimeTarget(), 60);
    }
    EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(CourseSaveTest, NothingPlacedIsNotAFileError) {
    // Even where no file could be written, an empty course is reported as missing its spawn.
    CourseData course((m_root / "no-such-location" / "Mine").string());
    EXPECT_EQ(course.Save({}, 60, 0), SaveResult::PLAYERSPAWNMISSING);
}

TEST_F(CourseSaveTest, SpawnAloneSavesAndReadsBack) {
    const std::string path = CoursePath("Mine");
    CourseData course(path);
    const std::vector<PlacedCourseObject> placed = {Spawn()};
    ASSERT_EQ(course.Save(placed, 45, 0), SaveResult::SUCCESS);
    // A second object has to read from disk, so the checks cannot pass on values still held by the
    // first.
    CourseData again(path);
    ASSERT_TRUE(again.LoadRawData(true));
    ASSERT_EQ(again.CourseAssets()->size(), 1u);
    EXPECT_EQ((*again.CourseAssets())[0].ObstacleAssetName, "PlayerSpawn");
    EXPECT_EQ(again.CompletionTimeTarget(), 45);
    EXPECT_EQ(again.LastOrderedObstacleIndex(), 0);
    // No real count is negative, so reading 1 afterwards shows that the call wrote its output.
    int32_t count = -7;
    EXPECT_TRUE(CourseData::TryGetAssetCount(path, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(CourseSaveTest, PlaceholdersAreSkippedAndCountMatchesRecords) {
    const std::string path = CoursePath("Mine");
    CourseData course(path);
    // Ordered part: spawn, a, placeholder, b (index 3); then a placeholder and c unordered.
    const std::vector<PlacedCourseObject> placed = {Spawn(),       Obstacle("a"), Placeholder(),
                                                    Obstacle("b"), Placeholder(), Obstacle("c")};
    // Index 3 counts the placeholder at index 2. Once that is dropped the records are spawn 0, a
    // 1, b 2, c 3, so the stored last ordered index must become 2.
    ASSERT_EQ(course.Save(placed, 30, 3), SaveResult::SUCCESS);
    CourseData again(path);
    ASSERT_TRUE(again.LoadRawData(true));
    ASSERT_EQ(again.CourseAssets()->size(), 4u);
    EXPECT_EQ((*again.CourseAssets())[2].ObstacleAssetName, "b");
    EXPECT_EQ(again.LastOrderedObstacleIndex(), 2); // still names "b"
    // After saving, the first object holds the same filtered list that went into the file.
    EXPECT_EQ(*course.CourseAssets(), *again.CourseAssets());
}

TEST_F(CourseSaveTest, WriterFailingMidwayKeepsTheOldCourse) {
    const std::string path = CoursePath("Mine");
    WriteOldCourse(path);
    // The names alone come to 200 times 29 characters, 5800 in all, far beyond the limit of 512
    // bytes set below.
    std::vector<PlacedCourseObject> placed = {Spawn()};
    for (int i = 0; i < 200; ++i)
        placed.push_back(Obstacle("a_long_obstacle_template_name"));

    // A file size limit makes the write fail part way through, like a full disk.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error instead, which is what Save has to handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    engine::LogCapture log;
    CourseData course(path);
    // The result is stored and checked later, because the limit applies to the whole process and
    // would also hit files written by the test framework.
    const SaveResult result = course.Save(placed, 60, 0);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so the default handler is never active while small writes can
    // still raise the signal.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, SaveResult::FILEERROR);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not write"));
    EXPECT_EQ(ReadAll(path), m_oldBytes);
    EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(CourseSaveTest, FailedReplaceKeepsWhatWasThere) {
    // A folder of that name cannot be replaced by a file.
    const std::string path = CoursePath("Taken");
    // The folder is not empty, and its content must survive the attempt as well.
    fs::create_directories(fs::path(path) / "inside");
    engine::LogCapture log;
    CourseData course(path);
    const std::vector<PlacedCourseObject> placed = {Spawn()};
    EXPECT_EQ(course.Save(placed, 60, 0), SaveResult::FILEERROR);
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
    // The failure comes at the replacing step, after the new data was written, so the temporary
    // file has to be removed again.
    EXPECT_TRUE(StrayFiles().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not replace"));
}

TEST_F(CourseSaveTest, MissingLocationFolderIsAFileError) {
    CourseData course(UserCoursePath(m_root.string(), "desert", "Mine"));
    const std::vector<PlacedCourseObject> placed = {Spawn()};
    engine::LogCapture log;
    EXPECT_EQ(course.Save(placed, 60, 0), SaveResult::FILEERROR);
    // A save must not create the location folder on its own.
    EXPECT_FALSE(fs::exists(m_root / "desert"));
}

TEST(CourseName, Validation) {
    struct Case {
        std::string name;
        CourseNameProblem expected;
    };
    // Length is counted in bytes: 255 pass and 256 do not. The name with a NUL passes its length
    // of 3, since the literal would otherwise end at "a". The invalid UTF-8 case is 128 + 64 = 192
    // bytes, short enough that length cannot be the reason; its C3 bytes each lack the
    // continuation byte they announce. Only "." and ".." count as dot names, so "..." is allowed,
    // and "hoofline-created" without its leading dot is not reserved.
    const Case cases[] = {
        {"My Course", CourseNameProblem::none},
        {"Pferd über Wasser", CourseNameProblem::none},
        {"a.b", CourseNameProblem::none},
        {" leading and trailing ", CourseNameProblem::none},
        {"...", CourseNameProblem::none},
        {std::string(255, 'x'), CourseNameProblem::none},
        {"", CourseNameProblem::empty},
        {"   ", CourseNameProblem::empty},
        {"\xE3\x80\x80", CourseNameProblem::empty}, // ideographic space
        {".", CourseNameProblem::dotName},
        {"..", CourseNameProblem::dotName},
        {"a/b", CourseNameProblem::pathSeparator},
        {"a\\b", CourseNameProblem::pathSeparator},
        {"/", CourseNameProblem::pathSeparator},
        {std::string("a\0b", 3), CourseNameProblem::controlCharacter},
        {"line\nbreak", CourseNameProblem::controlCharacter},
        {"del\x7F", CourseNameProblem::controlCharacter},
        {std::string(256, 'x'), CourseNameProblem::tooLong},
        {std::string(128, 'x') + std::string(64, '\xC3'), CourseNameProblem::invalidUtf8},
        // The folder's own helper files: a course of that name would never be listed.
        {".hoofline-created", CourseNameProblem::reserved},
        {"mine.hoofline-tmp-12-0", CourseNameProblem::reserved},
        {".hoofline-anything", CourseNameProblem::reserved},
        {"hoofline-created", CourseNameProblem::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckUserCourseName(c.name), c.expected)
            << CourseNameProblemName(CheckUserCourseName(c.name));
    }
    // 128 two-byte letters are 256 bytes: too long although only 128 characters.
    std::string umlauts;
    for (int i = 0; i < 128; ++i)
        umlauts += "\xC3\xBC";
    EXPECT_EQ(CheckUserCourseName(umlauts), CourseNameProblem::tooLong);
}

// Whatever the name check accepts must save and show in the list: the temporary file of a save
// may not be longer than the name itself allows.
TEST_F(CourseSaveTest, EveryAcceptedNameSavesAndIsListed) {
    const UserCourseLocation location{m_root.string(), "forest", "parcour_forest"};
    const std::vector<PlacedCourseObject> good = {Spawn(), Obstacle("a")};
    std::string emoji;
    // 63 times 4 is 252 bytes, the most whole four-byte characters that fit into 255.
    for (int i = 0; i < 63; ++i)
        emoji += "\xF0\x9F\x90\xB4"; // a horse face, four bytes
    // One byte plus 127 times 2 gives exactly 255. The leading single byte puts the two-byte
    // letters at odd offsets, so shortening the name to an even number of bytes would split a
    // letter.
    std::string umlauts(1, 'u');
    for (int i = 0; i < 127; ++i)
        umlauts += "\xC3\xBC";
    const std::string names[] = {std::string(255, 'x'), std::string(244, 'y'), emoji, umlauts, "...x"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        ASSERT_EQ(CheckUserCourseName(name), CourseNameProblem::none);
        // Starts empty for each name, so saving must also work when no course is current.
        std::optional<CourseData> current;
        EXPECT_EQ(SaveNewUserCourse(location, name, good, 50, 1, current), SaveResult::SUCCESS);
        EXPECT_TRUE(fs::is_regular_file(CoursePath(name.c_str())));
    }
    std::vector<std::string> listed;
    for (const engine::FileEntry& e : engine::PlayerFolder::ListFiles(m_root / "forest"))
        listed.push_back(e.name);
    // The names all differ, so an equal count means none replaced another or was hidden from the
    // list, not even the one starting with dots.
    EXPECT_EQ(listed.size(), std::size(names));
    EXPECT_TRUE(StrayFiles().empty());

    // A name that would hide among the helper files is refused and writes nothing.
    std::optional<CourseData> current;
    engine::LogCapture log;
    // SaveNewUserCourse checks the name itself and reports a refusal as FILEERROR; the actual
    // reason appears only in the log.
    EXPECT_EQ(SaveNewUserCourse(location, ".hoofline-created", good, 50, 1, current), SaveResult::FILEERROR);
    EXPECT_EQ(SaveNewUserCourse(location, "a.hoofline-tmp-1", good, 50, 1, current), SaveResult::FILEERROR);
    EXPECT_FALSE(fs::exists(CoursePath(".hoofline-created")));
    EXPECT_TRUE(log.Contains("reserved"));
}

TEST_F(CourseSaveTest, NewCourseChangesSelectionOnlyOnSuccess) {
    const UserCourseLocation location{m_root.string(), "forest", "parcour_forest"};
    // The course and the selection start with recognisable old values, so any change made by a
    // failed save shows up.
    std::optional<CourseData> current(CourseData("previous"));
    CourseSaveData::SelectedCourseFilePath = "prev path";
    CourseSaveData::SelectedWrongSaveKey = "prev key";
    CourseSaveData::SavedUserFileName = "prev";
    const std::vector<PlacedCourseObject> good = {Spawn(), Obstacle("a")};
    const std::vector<PlacedCourseObject> noSpawn = {Obstacle("a")};

    // Two ways to fail: the first two calls are stopped by the name, the third has a valid name
    // but is refused for its missing spawn.
    EXPECT_EQ(SaveNewUserCourse(location, "..", good, 50, 1, current), SaveResult::FILEERROR);
    EXPECT_EQ(SaveNewUserCourse(location, "a/b", good, 50, 1, current), SaveResult::FILEERROR);
    EXPECT_EQ(SaveNewUserCourse(location, "Mine", noSpawn, 50, 1, current), SaveResult::PLAYERSPAWNMISSING);
    EXPECT_EQ(current->FilePath(), "previous");
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath, "prev path");
    EXPECT_EQ(CourseSaveData::SavedUserFileName, "prev");
    EXPECT_FALSE(fs::exists(m_root / "a"));
    // Counts every entry in the location folder, so neither a course nor a temporary file may
    // remain from the three refusals.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "forest"), fs::directory_iterator()), 0);

    ASSERT_EQ(SaveNewUserCourse(location, "Mine", good, 50, 1, current), SaveResult::SUCCESS);
    EXPECT_EQ(current->FilePath(), CoursePath("Mine"));
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath, CoursePath("Mine"));
    // The save key is built from the location's third value, "parcour_forest", while the file
    // itself lies under "forest". The two paths must not be swapped.
    EXPECT_EQ(CourseSaveData::SelectedWrongSaveKey,
              UserCoursePath(m_root.string(), "parcour_forest", "Mine"));
    EXPECT_EQ(CourseSaveData::SavedUserFileName, "Mine");
    EXPECT_TRUE(fs::is_regular_file(CoursePath("Mine")));
}
