/*
 * Checks how resource files are found below a root folder: by a name without extension, as a
 * sorted listing, and only through paths that stay inside. The fixture fills a temporary folder
 * with small files and makes it the root. That root is static and outlives a test object, so it is
 * set before each test and cleared after it. Captured log lines tell a plain miss, which is
 * silent, from a refused path, which logs an error.
 */
#include "engine/storage/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(m_dir.path());
        Write("xml/loca_en.xml", "<loca/>");
        Write("Courses/Meadow/b.bytes", "B");
        Write("Courses/Meadow/a.bytes", "A");
        Write("Courses/Meadow/a.json", "{\"a\":1}"); // .json comes before .bytes
        Write("Courses/Meadow/Z.txt", "upper case sorts first");
        Write("Courses/Meadow/.hidden", "not a resource");
        Write("Courses/Meadow/sub/c.bytes", "not directly inside");
        Write("secret.txt", "outside Courses");
    }
    // Runs before m_dir is destroyed, so the static root does not go on naming a deleted folder.
    void TearDown() override { Resources::SetRoot({}); }

    // Returns nothing because the ASSERT macros need a void function. The parent folders come
    // first, such as Courses/Meadow/sub for c.bytes.
    void Write(const std::string& path, std::string_view text) {
        ASSERT_TRUE(PlayerFolder::CreateDirectories((m_dir.path() / path).parent_path()));
        ASSERT_TRUE(PlayerFolder::WriteAtomic(m_dir.path() / path, text));
    }

    testing_support::TempFolder m_dir;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("xml/loca_en"), "<loca/>");
    EXPECT_EQ(Resources::LoadText("Courses/Meadow/a"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadBytes("Courses/Meadow/b"), (std::vector<uint8_t>{'B'}));
    EXPECT_EQ(Resources::LoadText("xml/loca_en.xml"), "<loca/>"); // a full name works too
    EXPECT_EQ(Resources::Find("Courses/Meadow/a"), m_dir.path() / "Courses/Meadow/a.json");

    EXPECT_FALSE(Resources::LoadText("xml/loca_fr").has_value());
    EXPECT_FALSE(Resources::LoadBytes("Courses/Meadow").has_value()); // a folder is no resource
    EXPECT_FALSE(Resources::Find("nothing/here").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a missing resource is not an error";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ResourcesTest, ListsAFolderSortedByName) {
    std::vector<std::string> names, paths;
    for (const ResourceEntry& e : Resources::List("Courses/Meadow/")) {
        names.push_back(e.name);
        paths.push_back(e.path);
    }
    // Byte order puts Z (0x5A) before a (0x61). The two files named a merge into one entry, while
    // .hidden and the contents of sub are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Z", "a", "b"}));
    EXPECT_EQ(paths, (std::vector<std::string>{"Courses/Meadow/Z", "Courses/Meadow/a", "Courses/Meadow/b"}));
    EXPECT_EQ(Resources::List("Courses/Meadow")[1].file, m_dir.path() / "Courses/Meadow/a.json");
    EXPECT_TRUE(Resources::List("Courses/Nowhere").empty());
    // Unlike the loaders, List takes an empty path, meaning the root itself. Only secret.txt lies
    // directly there; xml and Courses are folders.
    EXPECT_EQ(Resources::List("")[0].path, "secret");
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // With the root one level down, "../secret" names a real file that must stay out of reach.
    Resources::SetRoot(m_dir.path() / "Courses");
    // Shows that the target exists, so the refusals below cannot be mere misses.
    ASSERT_TRUE(PlayerFolder::FileExists(Resources::Root() / "../secret.txt"));
    // "Meadow/.." would end at the root itself and is still refused. The explicit length 3 keeps
    // the null byte, where a plain literal would end after "a".
    const std::string cases[] = {"../secret",   "Meadow/../../secret",  "..", "Meadow/..",
                                 "/etc/passwd", std::string("a\0b", 3), ""};
    for (const std::string& path : cases) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadBytes(path).has_value()) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources: refused path")) << path;
    }
    LogCapture log;
    EXPECT_TRUE(Resources::List("Meadow/../..").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources: refused path"));
    // Dots inside names are ordinary.
    EXPECT_TRUE(Resources::IsSafePath("Courses/..hidden/a..b"));
}

TEST_F(ResourcesTest, RootComesFromSetterThenEnvironmentThenBuildTree) {
    const char* old = std::getenv("HOOFLINE_ASSETS");
    // Copied, because the setenv call below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    EXPECT_EQ(Resources::Root(), m_dir.path());

    setenv("HOOFLINE_ASSETS", (m_dir.path() / "xml").c_str(), 1);
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), m_dir.path() / "xml");
    EXPECT_EQ(Resources::LoadText("loca_en"), "<loca/>");

    unsetenv("HOOFLINE_ASSETS");
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), fs::path(HOOFLINE_SOURCE_ASSETS)); // no assets/ beside the test binary
    if (old) setenv("HOOFLINE_ASSETS", saved.c_str(), 1);
}

} // namespace
} // namespace engine
