/*
 * Manages the game's folder on disk: finding and marking it, reading, atomic writing, listing,
 * deleting and wiping. A write goes to a temporary file in the target's folder and is renamed over
 * the target, and the first write of a name also adds a creation stamp to a record file kept in
 * that same folder. Listing sorts by those stamps, and deleting drops them. The marker left by
 * opening is what a later wipe looks for before it removes anything beside foreign files.
 * Temporary names carry the writer's process id, which lets the cleanup tell leftovers from writes
 * still in progress.
 */
#include "engine/storage/PlayerFolder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;
using SysClock = std::chrono::system_clock;

// 4u << 20 is 4,194,304 bytes (4 MiB). A record above this reads as if it were missing.
constexpr size_t kMaxRecordBytes = 4u << 20;

// Returned by reference so that SetCreationClock can replace the one shared instance. No lock
// guards it, so set it before other threads write files.
PlayerFolder::Clock& CreationClock() {
    static PlayerFolder::Clock clock;
    return clock;
}

// An empty std::function tests false, so without an installed clock the system clock is used.
SysClock::time_point NowForStamp() {
    const PlayerFolder::Clock& clock = CreationClock();
    return clock ? clock() : SysClock::now();
}

// Call this directly after the failing call: a later one, even close(), may overwrite errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// An empty HOME counts as unset, and the user database is asked instead. The strings found there
// point into the local buffer, so the path is built, and the text copied, before returning.
std::optional<fs::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return fs::path(found->pw_dir);
    return std::nullopt;
}

// write() may take fewer bytes than asked, so the loop advances by what was accepted: of 10 bytes
// with 6 written, the next round offers the last 4. A call interrupted by a signal is repeated.
// Zero bytes succeed without any write.
bool WriteAll(int fd, const uint8_t* data, size_t size, std::error_code& ec) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            ec = LastError();
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The durable part of an atomic write: temporary file, fsync, rename, fsync of the folder.
FileResult WriteReplacing(const fs::path& file, std::span<const uint8_t> bytes) {
    // Tells apart the writes of one process, also across threads; the process id in the name tells
    // apart processes.
    static std::atomic<unsigned> sequence{0};
    // A bare file name has no parent path, so the current folder stands in. The temporary must
    // share the target's folder, because rename() cannot cross file systems.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // No part of the target's name: a name near the file system's limit must still save.
    const fs::path temp = dir / (std::string(PlayerFolder::kTemporaryMarker) + std::to_string(getpid()) +
                                 "-" + std::to_string(sequence++));
    FileResult result;
    // O_EXCL fails on an existing name instead of truncating a file that another writer may hold.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return {LastError()};
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), result.error);
    // The content must be on disk before the rename; otherwise a power cut could leave the final
    // name pointing at incomplete data.
    if (ok && ::fsync(fd) != 0) {
        result.error = LastError();
        ok = false;
    }
    // close() comes first in the condition so that the descriptor is released after an earlier
    // failure too; its own error is kept only when it is the first.
    if (::close(fd) != 0 && ok) {
        result.error = LastError();
        ok = false;
    }
    // rename() swaps the target in one step, so a reader sees either the old content or the new,
    // not a mixture.
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        result.error = LastError();
        ok = false;
    }
    // On failure the target still has its old content; only the temporary has to go.
    if (!ok) {
        ::unlink(temp.c_str());
        return result;
    }
    // The rename itself must reach the disk too, or a power cut could bring the old name back.
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return result;
}

// name -> creation stamp (nanoseconds since the epoch), one "stamp name" line per file.
using CreationRecord = std::map<std::string, int64_t>;

// A missing, unreadable or oversized record gives an empty map, and a malformed line is skipped
// alone, so a damaged record costs creation order but does not block file access.
CreationRecord ReadRecord(const fs::path& dir) {
    CreationRecord record;
    const auto text = PlayerFolder::ReadAllText(dir / PlayerFolder::kCreationRecordName, kMaxRecordBytes);
    if (!text) return record;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        // The last line may lack its newline; it then runs to the end of the text.
        if (end == std::string::npos) end = text->size();
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        // Only the first space separates, so names may contain spaces: "1700 my course.json" gives
        // stamp 1700 and name "my course.json".
        const size_t space = line.find(' ');
        if (space == std::string_view::npos || space == 0 || space + 1 >= line.size()) continue;
        char* parsedEnd = nullptr;
        const std::string stampText(line.substr(0, space));
        const long long stamp = std::strtoll(stampText.c_str(), &parsedEnd, 10);
        // The whole stamp must be numeric: for "12x" parsing stops at the x, and the line is
        // dropped.
        if (parsedEnd != stampText.c_str() + stampText.size()) continue;
        record[std::string(line.substr(space + 1))] = stamp;
    }
    return record;
}

// Goes straight to WriteReplacing, since WriteAtomic refuses the record's own name and would try
// to stamp it. Names must hold no newline, which would split an entry; WriteAtomic keeps such
// names out.
FileResult WriteRecord(const fs::path& dir, const CreationRecord& record) {
    std::string text;
    std::error_code ec;
    for (const auto& [name, stamp] : record) {
        if (!fs::exists(dir / name, ec)) continue; // forget files that are gone
        text += std::to_string(stamp) + " " + name + "\n";
    }
    const std::string_view view(text);
    return WriteReplacing(dir / PlayerFolder::kCreationRecordName,
                          {reinterpret_cast<const uint8_t*>(view.data()), view.size()});
}

// These names are hidden from ListFiles and refused by WriteAtomic. The temporary marker counts
// anywhere in the name, not only at its start.
bool IsHelperFile(const std::string& name) {
    return name == PlayerFolder::kCreationRecordName ||
           name.find(PlayerFolder::kTemporaryMarker) != std::string::npos;
}

// ".NAME.PID.N.tmp": what course saves of earlier builds left when they were interrupted.
bool IsOldCourseTemporary(const std::string& name) {
    // Ten characters is the shortest match, as in ".a.1.2.tmp". For ".a.12.3.tmp" the stem is
    // ".a.12.3", with its last dot at 5 and the one before at 2, leaving "3" and "12" as the two
    // numbers.
    if (name.size() < 10 || name[0] != '.' || !name.ends_with(".tmp")) return false;
    const std::string_view stem(name.data(), name.size() - 4);
    const size_t lastDot = stem.rfind('.');
    // Rejecting position 0 also keeps lastDot - 1 below from wrapping around.
    if (lastDot == std::string_view::npos || lastDot == 0) return false;
    const size_t pidDot = stem.rfind('.', lastDot - 1);
    // A dot at 0 would mean that no name precedes the numbers, as in ".123.45.tmp".
    if (pidDot == std::string_view::npos || pidDot == 0) return false;
    auto digits = [](std::string_view t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(stem.substr(lastDot + 1)) && digits(stem.substr(pidDot + 1, lastDot - pidDot - 1));
}

} // namespace

// The override wins, then XDG_DATA_HOME, then the home folder. A relative XDG_DATA_HOME is passed
// over, as it would depend on the working directory. Nothing is created here.
std::optional<fs::path> PlayerFolder::ResolveRoot(const fs::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "hoofline";
    if (auto home = HomeFolder()) return *home / ".local" / "share" / "hoofline";
    return std::nullopt;
}

std::optional<PlayerFolder> PlayerFolder::Open(const fs::path& overrideDir) {
    const auto root = ResolveRoot(overrideDir);
    if (!root) {
        Log::Error("Player folder: no location (neither XDG_DATA_HOME nor HOME is set)");
        return std::nullopt;
    }
    std::error_code ec;
    // Must be asked before CreateDirectories, after which the folder exists in either case.
    const bool existed = fs::exists(*root, ec);
    if (const FileResult made = CreateDirectories(*root); !made) {
        Log::Error("Player folder: cannot create " + root->string() + ": " + made.message());
        return std::nullopt;
    }
    // Only a folder the game made (or found empty) is marked as its own; a folder that already
    // held other things stays unmarked, so a fresh start will not touch it.
    const fs::path marker = *root / kMarkerName;
    // Only the marker's name counts, and a marker lost to a power cut costs nothing (a folder of
    // nothing but the game's files is taken as its own), so it is written without waiting for
    // the disk: a first start does not pay two flushes for it.
    if (!fs::exists(marker, ec) && (!existed || fs::is_empty(*root, ec))) {
        static constexpr std::string_view kText = "Hoofline player folder\n";
        bool marked = false;
        if (const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); fd >= 0) {
            std::error_code ignored;
            marked = WriteAll(fd, reinterpret_cast<const uint8_t*>(kText.data()), kText.size(), ignored);
            marked = ::close(fd) == 0 && marked;
        }
        // A missing marker does not stop the game: the folder is still opened and usable.
        if (!marked) Log::Warning("Player folder: cannot mark " + root->string() + " as the game's own");
    }
    return PlayerFolder(*root);
}

// Sorts all entries into own and foreign before removing any, so a refusal over foreign files
// leaves the folder untouched. A removal that fails midway does not bring back what is already
// gone. On false, `why` holds the reason.
bool PlayerFolder::WipeForFreshStart(const fs::path& dir, std::span<const std::string_view> ownPrefixes,
                                     std::string& why) {
    if (dir.empty()) {
        why = "no folder given";
        return false;
    }
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link is not taken for a missing
    // folder; the directory test below then refuses it.
    const fs::file_status status = fs::symlink_status(dir, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;
    if (!fs::is_directory(dir, ec)) {
        why = dir.string() + " is not a folder";
        return false;
    }
    // Matches by the start of the name only. An empty prefix would match every name, so callers
    // must not pass one.
    auto isOwn = [&](const std::string& name) {
        if (name.starts_with(".hoofline-")) return true;
        return std::any_of(ownPrefixes.begin(), ownPrefixes.end(),
                           [&](std::string_view prefix) { return name.starts_with(prefix); });
    };
    std::vector<fs::path> own;
    std::vector<std::string> foreign;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        why = "cannot read " + dir.string() + ": " + ec.message();
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            why = "cannot read " + dir.string() + ": " + ec.message();
            return false;
        }
        const std::string name = it->path().filename().string();
        if (isOwn(name))
            own.push_back(it->path());
        else
            foreign.push_back(name);
    }
    const bool marked = fs::exists(dir / kMarkerName, ec);
    // Without the marker only a folder holding nothing but the game's files is taken as one
    // (player folders from before the marker existed).
    if (!marked && !foreign.empty()) {
        why = dir.string() + " is not a Hoofline player folder (it holds '" + foreign.front() +
              "' and no marker); nothing was removed";
        return false;
    }
    for (const fs::path& p : own) {
        // The marker stays, so the emptied folder is still recognised at the next fresh start.
        if (p.filename() == kMarkerName) continue;
        // Removes recursively: a folder whose name matches goes with everything in it.
        fs::remove_all(p, ec);
        if (ec) {
            why = "cannot remove " + p.string() + ": " + ec.message();
            return false;
        }
    }
    if (!foreign.empty())
        Log::Info("Player folder: fresh start kept " + std::to_string(foreign.size()) +
                  " file(s) that are not the game's in " + dir.string());
    return true;
}

// Returns how many files were removed; a folder that cannot be opened gives 0.
int PlayerFolder::RemoveStaleTemporaries(const fs::path& dir) {
    constexpr int kMaxDepth = 3;
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Direct entries have depth 0. Files at depth 3, such as a/b/c/file, are still examined,
        // but folders at that depth are not entered.
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const std::string name = it->path().filename().string();
        const size_t at = name.find(kTemporaryMarker);
        if (at == std::string::npos) {
            if (IsOldCourseTemporary(name) && fs::remove(it->path(), entryError)) ++removed;
            continue;
        }
        // "<marker><pid>-<n>": a writer that is still running may be about to rename it.
        const std::string rest = name.substr(at + kTemporaryMarker.size());
        // strtol stops at the dash, so "4321-7" gives 4321. Text without a leading number gives 0,
        // and the file is treated as a leftover.
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        // Signal 0 delivers nothing and only tests whether the process exists. The pid > 0 test
        // comes first because kill() gives 0 and negative values a meaning for process groups.
        if (pid > 0 && (pid == getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0)) continue;
        if (fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

// False for folders too, and when the status cannot be read.
bool PlayerFolder::FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool PlayerFolder::DirectoryExists(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

// An existing folder counts as success. The second check makes sure that success means there
// really is a folder at the path.
FileResult PlayerFolder::CreateDirectories(const fs::path& dir) {
    FileResult result;
    fs::create_directories(dir, result.error);
    if (!result.error && !DirectoryExists(dir))
        result.error = std::make_error_code(std::errc::not_a_directory);
    return result;
}

// Deletes regular files only; anything else that exists is reported as a directory. Once the file
// is gone the result is success, even if the record could not be rewritten.
FileResult PlayerFolder::DeleteFile(const fs::path& file) {
    FileResult result;
    if (!FileExists(file)) {
        std::error_code ec;
        result.error = fs::exists(file, ec) ? std::make_error_code(std::errc::is_a_directory)
                                            : std::make_error_code(std::errc::no_such_file_or_directory);
        return result;
    }
    // remove() returns false without an error when the file vanished after the check above; that
    // is reported as not found.
    if (!fs::remove(file, result.error) && !result.error)
        result.error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (result.error) return result;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    CreationRecord record = ReadRecord(dir);
    if (record.erase(file.filename().string()) > 0) WriteRecord(dir, record);
    return result;
}

// An empty file gives an empty vector; nullopt means failure, with the cause in `result` when one
// was passed. A file of exactly maxBytes is accepted.
std::optional<std::vector<uint8_t>> PlayerFolder::ReadAllBytes(const fs::path& file, size_t maxBytes,
                                                               FileResult* result) {
    FileResult local;
    FileResult& r = result ? *result : local;
    r.error.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.error = LastError();
        return std::nullopt;
    }
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file examined is the one being read
    // even if the name is replaced meanwhile. Opening a folder read-only can succeed, so it is
    // turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        r.error = std::make_error_code(std::errc::invalid_argument);
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        r.error = std::make_error_code(std::errc::file_too_large);
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // Reserved only after the size check, which keeps this allocation within maxBytes.
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            r.error = LastError();
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        // The size can change while we read; the bound holds for what we actually read.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            r.error = std::make_error_code(std::errc::file_too_large);
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> PlayerFolder::ReadAllText(const fs::path& file, size_t maxBytes,
                                                     FileResult* result) {
    auto bytes = ReadAllBytes(file, maxBytes, result);
    if (!bytes) return std::nullopt;
    // One block copy: a copy through the byte iterators goes byte by byte.
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// Only a file that did not exist gets a stamp; overwriting keeps the first one, so saving again
// does not move a file in the list.
FileResult PlayerFolder::WriteAtomic(const fs::path& file, std::span<const uint8_t> bytes) {
    const std::string name = file.filename().string();
    if (name.empty() || IsHelperFile(name)) return {std::make_error_code(std::errc::invalid_argument)};
    // Must be asked before the write, after which the file exists either way.
    const bool isNew = !FileExists(file);
    FileResult result = WriteReplacing(file, bytes);
    if (!result || !isNew || name.find('\n') != std::string::npos) return result;

    // A new file gets its creation stamp; stamps only grow, so a clock set back cannot reorder.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    CreationRecord record = ReadRecord(dir);
    int64_t stamp =
        std::chrono::duration_cast<std::chrono::nanoseconds>(NowForStamp().time_since_epoch()).count();
    // With the clock at 500 and another file stamped 900, the new stamp becomes 901. An old entry
    // under this same name is ignored and then replaced.
    for (const auto& [other, otherStamp] : record)
        if (other != name) stamp = std::max(stamp, otherStamp + 1);
    record[name] = stamp;
    // The content is already saved at this point, so a failed record is only logged and the write
    // still reports success.
    if (const FileResult recorded = WriteRecord(dir, record); !recorded)
        Log::Warning("Player folder: cannot record the creation of " + file.string() + ": " +
                     recorded.message());
    return result;
}

FileResult PlayerFolder::WriteAtomic(const fs::path& file, std::string_view bytes) {
    return WriteAtomic(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Ordered from oldest to newest by creation; a folder that cannot be read gives an empty list.
std::vector<FileEntry> PlayerFolder::ListFiles(const fs::path& dir) {
    std::vector<FileEntry> files;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return files;
    const CreationRecord record = ReadRecord(dir);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        std::string name = it->path().filename().string();
        if (IsHelperFile(name)) continue;
        SysClock::time_point created;
        if (auto found = record.find(name); found != record.end()) {
            created = SysClock::time_point(
                std::chrono::duration_cast<SysClock::duration>(std::chrono::nanoseconds(found->second)));
        } else {
            // Files without a stamp, such as ones copied in by hand, use their last write time. If
            // that fails too, `created` stays at the epoch and the file sorts among the oldest.
            const auto written = it->last_write_time(entryError);
            if (!entryError) created = std::chrono::file_clock::to_sys(written);
        }
        files.push_back({it->path(), std::move(name), created});
    }
    std::sort(files.begin(), files.end(), [](const FileEntry& a, const FileEntry& b) {
        // Equal times fall back to the name, so the order does not depend on how the folder is
        // enumerated.
        return a.created != b.created ? a.created < b.created : a.name < b.name;
    });
    return files;
}

// Passing an empty function brings back the system clock. Stamps already recorded are not changed.
void PlayerFolder::SetCreationClock(Clock clock) {
    CreationClock() = std::move(clock);
}

} // namespace engine
