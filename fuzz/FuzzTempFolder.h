#pragma once
// FuzzTempFolder: a folder of this process's own under the temp folder, for targets that must
// hand a parser a real file. It is removed when the process ends normally, so the test command's
// runs over the corpus leave nothing behind; after a crash it stays for a look.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class FuzzTempFolder {
public:
    explicit FuzzTempFolder(const std::string& prefix)
        : m_path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}
    ~FuzzTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    FuzzTempFolder(const FuzzTempFolder&) = delete;
    FuzzTempFolder& operator=(const FuzzTempFolder&) = delete;

    // The folder, emptied (and made if needed) for the next input.
    const std::filesystem::path& Fresh() const {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        std::filesystem::create_directories(m_path, ec);
        return m_path;
    }

private:
    std::filesystem::path m_path;
};
