#pragma once
// PlayerFolder: where the player's own files live (the key-value store, saved courses, logs of
// outside services), plus the file helpers every facility uses on it. Resolved once at start-up
// by the app (`--data-dir` overrides the XDG location) and passed to whoever writes there; a
// plain value, copied freely. No helper throws: each returns a result the caller can report.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

struct FileResult {
    std::error_code error;

    bool ok() const { return !error; }
    explicit operator bool() const { return ok(); }
    std::string message() const { return error ? error.message() : std::string("ok"); }
};

struct FileEntry {
    std::filesystem::path path;
    std::string name; // file name with extension
    std::chrono::system_clock::time_point created;
};

class PlayerFolder {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The folder to use: `overrideDir` when given, else $XDG_DATA_HOME/hoofline (an absolute
    // XDG_DATA_HOME only, as XDG requires), else ~/.local/share/hoofline. Creates nothing.
    static std::optional<std::filesystem::path> ResolveRoot(const std::filesystem::path& overrideDir = {});
    // Resolves and creates the folder; logs an error and gives none when that is impossible.
    static std::optional<PlayerFolder> Open(const std::filesystem::path& overrideDir = {});

    explicit PlayerFolder(std::filesystem::path root) : m_root(std::move(root)) {}
    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path PathOf(const std::filesystem::path& relative) const { return m_root / relative; }

    static bool FileExists(const std::filesystem::path& file);
    static bool DirectoryExists(const std::filesystem::path& dir);
    static FileResult CreateDirectories(const std::filesystem::path& dir);
    // Fails (no_such_file_or_directory) when there was no file to delete.
    static FileResult DeleteFile(const std::filesystem::path& file);
    // The whole file, or none when it is missing, unreadable or larger than `maxBytes`
    // (file_too_large); `result` says which.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& file,
                                                            size_t maxBytes, FileResult* result = nullptr);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& file, size_t maxBytes,
                                                  FileResult* result = nullptr);
    // Writes a temporary file beside `file`, syncs it and renames it into place, so a reader (or
    // a restarted game) sees the old content or the new, never a torn mix. On failure the old
    // file is untouched and the temporary is removed.
    static FileResult WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    static FileResult WriteAtomic(const std::filesystem::path& file, std::string_view bytes);
    // Regular files of `dir`, oldest first. Linux keeps no reliable creation time, so files made
    // by WriteAtomic are stamped in a small record kept in the folder; other files count as
    // created at their modification time. Ties go by name.
    static std::vector<FileEntry> ListFiles(const std::filesystem::path& dir);

    // The clock that stamps new files (default: the system clock). Tests and the headless
    // runner set their own; an empty function restores the default.
    static void SetCreationClock(Clock clock);

    // Names the helpers keep in a folder for themselves; ListFiles never shows them.
    static constexpr std::string_view kCreationRecordName = ".hoofline-created";
    static constexpr std::string_view kTemporaryMarker = ".hoofline-tmp-";
    // Left in a player folder by Open(), so a fresh start knows the folder is the game's own.
    static constexpr std::string_view kMarkerName = ".hoofline-player-folder";

    // Empties `dir` for a fresh start, removing only entries whose name begins with one of
    // `ownPrefixes` (and the helpers' own files). Refused, with `why` filled and nothing
    // removed, when `dir` is empty text, is not a folder, or is a folder without the marker that
    // holds anything else: a mistyped path must never cost somebody's files. A missing folder is
    // already empty.
    static bool WipeForFreshStart(const std::filesystem::path& dir,
                                  std::span<const std::string_view> ownPrefixes, std::string& why);
    // Removes temporary files that interrupted writes left below `dir` (a few levels deep), unless
    // the process that wrote them is still running. Returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& dir);

private:
    std::filesystem::path m_root;
};

} // namespace engine
