/*
 * Checks how the player's folder is found, created, written, listed, tidied and wiped. The tests
 * work on real files in a temporary folder and look at both the reported result and what is left
 * on disk, including the bookkeeping files the folder code adds itself. Two pieces of state belong
 * to the whole process, the environment variables and the creation clock, so the tests that change
 * them put them back. Child processes are used where a limit must not touch the test itself or
 * where the id of an ended process is needed.
 */
#include "engine/storage/PlayerFolder.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;
using testing_support::TempFolder;

// Restores one environment variable when the test ends.
class EnvVar {
public:
    explicit EnvVar(const char* name) : m_name(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* v = std::getenv(name)) m_old = v;
    }
    ~EnvVar() {
        // A variable that was not set at all is removed again instead of being left empty, since
        // the two are different states.
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Null means unset, which lets the table of cases below tell a missing variable from an empty
    // one.
    void Set(const char* value) {
        if (value) {
            setenv(m_name, value, 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // The pointer is kept, not the text, so the name must outlive this object; the tests pass
    // string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PlayerFolder, ResolvesOverrideThenXdgThenHome) {
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    // A fixed home makes the expected paths the same on every machine.
    home.Set("/home/rider");
    struct Case {
        const char* xdg;
        const char* overrideDir;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/custom/dir", "/custom/dir"},
        {"/xdg/data", nullptr, "/xdg/data/hoofline"},
        {"relative/data", nullptr, "/home/rider/.local/share/hoofline"}, // XDG allows absolute only
        {"", nullptr, "/home/rider/.local/share/hoofline"},
        {nullptr, nullptr, "/home/rider/.local/share/hoofline"},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        // An empty path stands for "no override", and the search goes on to XDG_DATA_HOME and then
        // HOME.
        const auto root = PlayerFolder::ResolveRoot(c.overrideDir ? fs::path(c.overrideDir) : fs::path());
        ASSERT_TRUE(root.has_value());
        EXPECT_EQ(root->string(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(PlayerFolder, OpenCreatesTheFolder) {
    TempFolder dir;
    // Neither "a" nor "a/b" exists yet, so Open has to create the parents too.
    const auto folder = PlayerFolder::Open(dir / "a/b/hoofline");
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(PlayerFolder::DirectoryExists(folder->root()));
    EXPECT_EQ(folder->PathOf("courses"), dir / "a/b/hoofline/courses");

    // A file where the folder should be cannot become the folder.
    std::ofstream(dir / "blocked").put('x');
    EXPECT_FALSE(PlayerFolder::Open(dir / "blocked").has_value());
}

TEST(PlayerFolder, WriteReadAndDeleteReportResults) {
    TempFolder dir;
    const fs::path file = dir / "course.bin";
    // The length is 5 + 1 + 7 = 13 bytes with the NUL counted. The shorter "second" then replaces
    // it, and any leftover of the longer text would show in the read.
    ASSERT_TRUE(PlayerFolder::WriteAtomic(file, std::string_view("first\0version", 13)));
    ASSERT_TRUE(PlayerFolder::WriteAtomic(file, "second"));
    EXPECT_EQ(PlayerFolder::ReadAllText(file, 100), "second");

    FileResult result;
    // "second" has 6 bytes and the limit is 5: a file over the limit is refused with an error, not
    // cut short.
    EXPECT_FALSE(PlayerFolder::ReadAllBytes(file, 5, &result).has_value());
    EXPECT_EQ(result.error, std::errc::file_too_large);
    EXPECT_FALSE(PlayerFolder::ReadAllBytes(dir / "missing", 100, &result).has_value());
    EXPECT_EQ(result.error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(PlayerFolder::ReadAllBytes(dir.path(), 100, &result).has_value());

    // WriteAtomic does not create missing parent folders; that is left to the caller.
    EXPECT_FALSE(PlayerFolder::WriteAtomic(dir / "no/such/folder/file", "x"));
    EXPECT_FALSE(PlayerFolder::DeleteFile(dir / "missing"));
    // DeleteFile is for files: given a folder it reports failure, and the checks after it still
    // find the folder's content in place.
    EXPECT_FALSE(PlayerFolder::DeleteFile(dir.path()));
    EXPECT_TRUE(PlayerFolder::DeleteFile(file));
    EXPECT_FALSE(PlayerFolder::FileExists(file));

    // Nothing but the creation record is left behind.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), PlayerFolder::kCreationRecordName);
}

// The new content cannot be written (the process may not grow a file past 1 KB): the old file
// must stay exactly as it was and no temporary may be left.
TEST(PlayerFolder, FailedAtomicWriteKeepsTheOldFile) {
    TempFolder dir;
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(PlayerFolder::WriteAtomic(file, "{\"old\": true}"));

    // The size limit stays with a process once lowered, so it is set in a child and the test
    // process keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when the limit is hit. Ignored, it lets the
        // write return an error that WriteAtomic can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            1024, 1024
        };
        setrlimit(RLIMIT_FSIZE, &limit);
        // 1 << 20 is 1,048,576 bytes against a limit of 1024, so the write has to fail part way.
        const FileResult result = PlayerFolder::WriteAtomic(file, std::string(1 << 20, 'n'));
        // _exit leaves at once, without running the test framework's remaining code a second time
        // in the child. The exit code carries the result: 0 for written, 2 for the expected error,
        // 3 for another one.
        _exit(result.ok() ? 0 : (result.error == std::errc::file_too_large ? 2 : 3));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "the oversized write should fail with file_too_large";

    EXPECT_EQ(PlayerFolder::ReadAllText(file, 1000), "{\"old\": true}");
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++entries;
        EXPECT_EQ(entry.path().filename().string().find(PlayerFolder::kTemporaryMarker), std::string::npos);
    }
    EXPECT_EQ(entries, 2); // the file and the creation record
}

TEST(PlayerFolder, ListsFilesInCreationOrder) {
    TempFolder dir;
    system_clock::time_point now{};
    // The clock reads `now` by reference, so the assignments below move time for the writes that
    // follow them.
    PlayerFolder::SetCreationClock([&now] { return now; });
    const auto at = [](int seconds) { return system_clock::time_point(std::chrono::seconds(seconds)); };
    const auto names = [&] {
        std::vector<std::string> result;
        for (const FileEntry& e : PlayerFolder::ListFiles(dir.path()))
            result.push_back(e.name);
        return result;
    };

    now = at(1'700'000'100);
    // The files are created as c, a, b, so a list sorted by name would not pass.
    ASSERT_TRUE(PlayerFolder::WriteAtomic(dir / "c.crs", "c"));
    now = at(1'700'000'200);
    ASSERT_TRUE(PlayerFolder::WriteAtomic(dir / "a.crs", "a"));
    now = at(1'700'000'300);
    ASSERT_TRUE(PlayerFolder::WriteAtomic(dir / "b.crs", "b"));
    // A file nobody recorded counts from its modification time.
    std::ofstream(dir / "old.crs").put('o');
    // 1,600,000,000 is earlier than the recorded stamps, which puts this file first although it
    // was written last.
    fs::last_write_time(dir / "old.crs", std::chrono::file_clock::from_sys(at(1'600'000'000)));

    EXPECT_EQ(names(), (std::vector<std::string>{"old.crs", "c.crs", "a.crs", "b.crs"}));
    // Position 1 is c.crs, whose stamp must be the clock's time at its first write.
    EXPECT_EQ(PlayerFolder::ListFiles(dir.path())[1].created, at(1'700'000'100));

    // Overwriting keeps the first stamp; deleting and writing again makes it the newest. A clock
    // set back still stamps after every existing file.
    now = at(1'700'000'400);
    ASSERT_TRUE(PlayerFolder::WriteAtomic(dir / "c.crs", "c2"));
    EXPECT_EQ(names(), (std::vector<std::string>{"old.crs", "c.crs", "a.crs", "b.crs"}));
    ASSERT_TRUE(PlayerFolder::DeleteFile(dir / "c.crs"));
    // This is earlier than all the other files' times, yet c.crs must come last: the new stamp has
    // to lie after that of b.crs, 1,700,000,300.
    now = at(1'000'000'000);
    ASSERT_TRUE(PlayerFolder::WriteAtomic(dir / "c.crs", "c3"));
    EXPECT_EQ(names(), (std::vector<std::string>{"old.crs", "a.crs", "b.crs", "c.crs"}));

    EXPECT_TRUE(PlayerFolder::ListFiles(dir / "missing").empty());
    // The clock set above refers to a local variable, so it must be taken out before the test
    // returns.
    PlayerFolder::SetCreationClock({});
}

// What interrupted saves left behind goes at the next start; a running writer's file stays, and
// so does everything that is not a temporary file.
TEST(PlayerFolder, StaleTemporariesAreRemoved) {
    TempFolder dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // a process id that is certainly not running any more
    const std::string dead = std::to_string(child);
    // The test process itself plays the writer that is still running.
    const std::string live = std::to_string(::getpid());
    fs::create_directories(dir / "courses" / "meadow");
    // Stale files lie both at the top and in a subfolder, and in two forms of name: the marker
    // followed by a process id, and a leading dot with ".tmp" at the end.
    const fs::path stale[] = {dir / (std::string(PlayerFolder::kTemporaryMarker) + dead + "-0"),
                              dir / "courses" / (std::string(PlayerFolder::kTemporaryMarker) + dead + "-3"),
                              dir / "courses" / ".My Course.4242.0.tmp"};
    // "a.tmp" shows that the ending alone is not enough to be removed: it has no leading dot.
    const fs::path kept[] = {dir / (std::string(PlayerFolder::kTemporaryMarker) + live + "-1"),
                             dir / "courses" / "meadow" / "My Course", dir / "courses" / "meadow" / "a.tmp",
                             dir / "keyvalues.db"};
    for (const fs::path& p : stale)
        std::ofstream(p) << "half";
    for (const fs::path& p : kept)
        std::ofstream(p) << "whole";
    EXPECT_EQ(PlayerFolder::RemoveStaleTemporaries(dir.path()), 3);
    for (const fs::path& p : stale)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
}

// A fresh start empties only a folder the game made, and only of the game's own files.
TEST(PlayerFolder, FreshStartWipesOnlyTheGamesOwnFolder) {
    TempFolder dir;
    const std::string_view own[] = {"keyvalues.db", "courses"};
    std::string why;
    // An empty path is refused outright, while a folder that does not exist counts as success.
    EXPECT_FALSE(PlayerFolder::WipeForFreshStart("", own, why));
    EXPECT_TRUE(PlayerFolder::WipeForFreshStart(dir / "missing", own, why)) << "nothing there, nothing to do";

    fs::create_directories(dir / "other");
    // A file with one of the game's names does not make the folder the game's; what is missing
    // here is the marker.
    std::ofstream(dir / "other" / "keyvalues.db") << "x";
    std::ofstream(dir / "other" / "thesis.odt") << "x";
    EXPECT_FALSE(PlayerFolder::WipeForFreshStart(dir / "other", own, why));
    EXPECT_NE(why.find("not a Hoofline player folder"), std::string::npos) << why;
    EXPECT_TRUE(fs::exists(dir / "other" / "keyvalues.db")) << "refused means nothing removed";

    // Open creates this folder itself and therefore marks it, which is what allows the wipe below.
    const auto player = PlayerFolder::Open(dir / "player");
    ASSERT_TRUE(player);
    EXPECT_TRUE(fs::exists(dir / "player" / PlayerFolder::kMarkerName));
    fs::create_directories(dir / "player" / "courses" / "meadow");
    std::ofstream(dir / "player" / "keyvalues.db-wal") << "x";
    std::ofstream(dir / "player" / "notes.txt") << "x";
    EXPECT_TRUE(PlayerFolder::WipeForFreshStart(dir / "player", own, why)) << why;
    EXPECT_FALSE(fs::exists(dir / "player" / "courses"));
    // The list names just "keyvalues.db", yet the "-wal" file beside it goes too. Left behind, it
    // would belong to a database that no longer exists.
    EXPECT_FALSE(fs::exists(dir / "player" / "keyvalues.db-wal"));
    EXPECT_TRUE(fs::exists(dir / "player" / "notes.txt"));
    // The marker stays, so the folder is still recognised at the next fresh start.
    EXPECT_TRUE(fs::exists(dir / "player" / PlayerFolder::kMarkerName));

    // A folder that already held other things is not marked as the game's.
    ASSERT_TRUE(PlayerFolder::Open(dir / "other"));
    // With a marker here, a later wipe would accept the folder and delete the "keyvalues.db" that
    // was there before the game.
    EXPECT_FALSE(fs::exists(dir / "other" / PlayerFolder::kMarkerName));
}

} // namespace
} // namespace engine
