/*
 * Ties a folder's life to an object: the constructor derives a path from the running test and the
 * process id, then empties and creates it, and the destructor deletes it.
 */
#pragma once
// A fresh folder per test under the test temp directory, removed again at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine::testing_support {

class TempFolder {
public:
    TempFolder() {
        // Null when no test is running, hence the fallback names.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("hoofline-") + (info ? info->test_suite_name() : "suite") + "-" +
                           (info ? info->name() : "test") + "-" + std::to_string(::getpid());
        // Parameterized tests have slashes in their names, which would otherwise nest folders.
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = std::filesystem::path(::testing::TempDir()) / name;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        std::filesystem::create_directories(m_path, ec);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace engine::testing_support
