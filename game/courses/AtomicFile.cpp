#include "game/courses/AtomicFile.h"

#include "engine/storage/PlayerFolder.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

// The temporary name never contains the target's name: a course name may use the file system's
// whole 255 bytes, and the temporary must still fit. The marker lets a later start find and
// remove what an interrupted save left behind.
std::filesystem::path TempPathIn(const std::filesystem::path& folder) {
    static std::atomic<unsigned> counter{0};
    return folder / (std::string(engine::PlayerFolder::kTemporaryMarker) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)));
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Without this a power cut shortly after the rename can bring back the old name, or none.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    const std::filesystem::path temp = TempPathIn(tempFolder);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "could not write " + temp.string() + ": " + ErrnoText();
        return false;
    }
    bool written = true;
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (written && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must be on the disk before the new name points at them.
    if (written && ::fsync(fd) != 0) written = false;
    if (!written) error = "could not write " + temp.string() + ": " + ErrnoText();
    if (::close(fd) != 0 && written) {
        written = false;
        error = "could not write " + temp.string() + ": " + ErrnoText();
    }
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "could not replace " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    if (tempFolder != folder) SyncFolder(tempFolder);
    return true;
}
