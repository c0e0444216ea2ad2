#include "game/courses/AtomicFile.h"

#include <atomic>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path TempPathIn(const std::filesystem::path& folder, const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    return folder / name;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& target, const std::filesystem::path& tempFolder,
                         std::span<const uint8_t> bytes, std::string& error) {
    std::error_code ec;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "folder " + folder.string() + " does not exist";
        return false;
    }
    const std::filesystem::path temp = TempPathIn(tempFolder, target);
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.flush();
            written = static_cast<bool>(out);
            out.close();
            written = written && !out.fail();
        }
    }
    if (!written) {
        error = "could not write " + temp.string();
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = "could not replace " + target.string() + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}
