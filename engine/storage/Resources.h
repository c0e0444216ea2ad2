#pragma once
// Resources: read-only access to the content the game ships under `assets/`, by path without
// extension ("xml/loca_en", "Courses/Meadow/course1"). Process-wide: the root is found once (see
// Root()) and every facility reads through here, so no code builds asset paths by hand.
//
// A path names a file without its extension; the extensions in kExtensions are tried in order
// and the first regular file wins. The bare name comes last so that a file whose own name ends
// in a known extension cannot hide its data twin, and so files of other kinds (".png", ".ogg")
// can still be named in full. A missing resource is simply none; a path that would leave the
// root is refused with an error log.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ResourceEntry {
    std::string name; // file name without its resource extension
    std::string path; // resource path: folder + "/" + name, what Find() takes
    std::filesystem::path file;
};

class Resources {
public:
    static constexpr std::array<std::string_view, 5> kExtensions = {".json", ".bytes", ".xml", ".txt", ""};
    static constexpr size_t kMaxResourceBytes = size_t{64} << 20;

    // The assets root, in this order: the folder given to SetRoot(); $HOOFLINE_ASSETS; an
    // `assets/` folder beside the executable (an installed game); the source tree's assets
    // (a developer build). Resolved on first use and then kept.
    static const std::filesystem::path& Root();
    // Overrides the root (tests, the app's command line); an empty path returns to the search.
    static void SetRoot(std::filesystem::path root);

    // Further roots searched after the first, in order: `packaged/` beside the executable (content
    // built from sources at build time, such as course files), then any added here.
    static const std::vector<std::filesystem::path>& ExtraRoots();
    static void AddRoot(std::filesystem::path root);

    // The file behind a resource path, or none when there is none (or the path was refused).
    static std::optional<std::filesystem::path> Find(std::string_view resourcePath);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view resourcePath,
                                                         size_t maxBytes = kMaxResourceBytes);
    static std::optional<std::string> LoadText(std::string_view resourcePath,
                                               size_t maxBytes = kMaxResourceBytes);
    // The resources directly inside `folder` ("" = the root), sorted by name (ordinal). When two
    // files share a name, the one Find() would pick is listed.
    static std::vector<ResourceEntry> List(std::string_view folder);

    // True for relative paths without ".." segments or NUL bytes.
    static bool IsSafePath(std::string_view resourcePath);
};

} // namespace engine
