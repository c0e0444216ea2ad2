/*
 * Turns resource paths into files and lists what a folder holds, over one main root and a list of
 * extra ones. Both are worked out on first use and kept in a single process-wide state. Reads go
 * from LoadText() through LoadBytes() to Find(), which checks the path and then tries each root in
 * turn. List() works the other way: it scans the same roots and derives names from files, using a
 * rank that mirrors the order Find() tries them in. Setting the main root takes effect at the next
 * lookup and leaves the extra roots alone.
 */
#include "engine/storage/Resources.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#ifndef HOOFLINE_SOURCE_ASSETS
#define HOOFLINE_SOURCE_ASSETS "assets"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

struct RootState {
    fs::path explicitRoot;
    fs::path resolved;
    bool isResolved = false;
    std::vector<fs::path> extraRoots;
    bool extraResolved = false;
};

// Built on the first call, so code that runs during static initialisation can already use it. The
// fields are read and written without a lock.
RootState& State() {
    static RootState state;
    return state;
}

fs::path SearchRoot() {
    std::error_code ec;
    if (const char* env = std::getenv("HOOFLINE_ASSETS"); env && *env) {
        if (fs::is_directory(env, ec)) return fs::path(env);
        Log::Warning(std::string("Resources: HOOFLINE_ASSETS=") + env + " is not a folder; ignored");
    }
    // The link gives the executable's own path, so the result does not depend on the working
    // directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside;
    }
    // Last resort, returned without checking that the folder exists; a wrong value shows up later
    // as resources not found.
    return fs::path(HOOFLINE_SOURCE_ASSETS);
}

// Refuses with a log line, so a content bug that builds a bad path is visible.
bool CheckPath(std::string_view resourcePath, bool allowEmpty) {
    if ((resourcePath.empty() && allowEmpty) || Resources::IsSafePath(resourcePath)) return true;
    Log::Error("Resources: refused path '" + std::string(resourcePath) +
               "' (must stay inside the assets folder)");
    return false;
}

std::optional<fs::path> FindUnder(const fs::path& base) {
    std::error_code ec;
    for (std::string_view ext : Resources::kExtensions) {
        fs::path candidate = base;
        // Appends rather than replaces, so dots in a name survive: "v1.2" is tried as "v1.2.json",
        // not "v1.json".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// The name a file answers to and how early Find() would pick it (lower wins).
std::pair<std::string, size_t> NameAndRank(const std::string& fileName) {
    for (size_t i = 0; i < Resources::kExtensions.size(); ++i) {
        const std::string_view ext = Resources::kExtensions[i];
        if (ext.empty()) return {fileName, i};
        // The strict size test keeps a file named just ".txt" from getting an empty name.
        // "course1.bytes" gives {"course1", 1}.
        if (fileName.size() > ext.size() && fileName.ends_with(ext))
            return {fileName.substr(0, fileName.size() - ext.size()), i};
    }
    return {fileName, Resources::kExtensions.size()};
}

} // namespace

const fs::path& Resources::Root() {
    RootState& state = State();
    if (!state.isResolved) {
        state.resolved = state.explicitRoot.empty() ? SearchRoot() : state.explicitRoot;
        state.isResolved = true;
        Log::Info("Resources: assets from " + state.resolved.string());
    }
    return state.resolved;
}

void Resources::SetRoot(fs::path root) {
    RootState& state = State();
    state.explicitRoot = std::move(root);
    // Only marks the root as stale; the next Root() call searches and logs again.
    state.isResolved = false;
}

bool Resources::IsSafePath(std::string_view resourcePath) {
    if (resourcePath.empty() || resourcePath.front() == '/') return false;
    if (resourcePath.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // With <=, the empty segment after a trailing slash is visited too, which substr allows at
    // exactly size(). Whole segments are compared, so "a/../b" is refused while "a..b" passes.
    while (start <= resourcePath.size()) {
        size_t end = resourcePath.find('/', start);
        if (end == std::string_view::npos) end = resourcePath.size();
        if (resourcePath.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

const std::vector<fs::path>& Resources::ExtraRoots() {
    RootState& state = State();
    if (!state.extraResolved) {
        // Set before the lookup, so a missing folder or unreadable link is not tried again.
        state.extraResolved = true;
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            const fs::path packaged = exe.parent_path() / "packaged";
            if (fs::is_directory(packaged, ec)) state.extraRoots.push_back(packaged);
        }
    }
    return state.extraRoots;
}

void Resources::AddRoot(fs::path root) {
    // Makes sure the packaged folder is already in the list, so an added root always comes after
    // it.
    ExtraRoots();
    State().extraRoots.push_back(std::move(root));
}

std::optional<fs::path> Resources::Find(std::string_view resourcePath) {
    if (!CheckPath(resourcePath, false)) return std::nullopt;
    // All extensions are tried in one root before the next, so a ".txt" here beats a ".json" in an
    // extra root.
    if (auto found = FindUnder(Root() / fs::path(resourcePath))) return found;
    for (const fs::path& extra : ExtraRoots())
        if (auto found = FindUnder(extra / fs::path(resourcePath))) return found;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view resourcePath, size_t maxBytes) {
    const auto file = Find(resourcePath);
    if (!file) return std::nullopt;
    FileResult result;
    auto bytes = PlayerFolder::ReadAllBytes(*file, maxBytes, &result);
    // Logged only when a file was found but could not be read; a missing resource stays silent.
    if (!bytes) Log::Error("Resources: cannot read " + file->string() + ": " + result.message());
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath, size_t maxBytes) {
    auto bytes = LoadBytes(resourcePath, maxBytes);
    if (!bytes) return std::nullopt;
    // One block copy: a copy through the byte iterators goes byte by byte.
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::vector<ResourceEntry> Resources::List(std::string_view folder) {
    std::vector<ResourceEntry> entries;
    if (!CheckPath(folder, true)) return entries;
    std::map<std::string, std::pair<size_t, fs::path>> best;
    std::vector<fs::path> roots{Root()};
    for (const fs::path& extra : ExtraRoots())
        roots.push_back(extra);
    for (size_t r = 0; r < roots.size(); ++r) {
        const fs::path dir = folder.empty() ? roots[r] : roots[r] / fs::path(folder);
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        // A folder need not exist in every root.
        if (ec) continue;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            std::error_code entryError;
            if (!it->is_regular_file(entryError)) continue;
            const std::string fileName = it->path().filename().string();
            if (fileName.starts_with('.')) continue;
            auto [name, rank] = NameAndRank(fileName);
            // The stride of 6 exceeds any extension rank: ".txt" in the first root scores 3,
            // ".json" in the second 6, so the first wins.
            rank += r * (Resources::kExtensions.size() + 1); // earlier roots win, as in Find()
            auto found = best.find(name);
            if (found == best.end() || rank < found->second.first) best[name] = {rank, it->path()};
        }
    }
    std::string prefix(folder);
    // "Courses" and "Courses/" must give the same entry paths, and the root's entries get no
    // leading slash, which Find() would refuse.
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    if (!prefix.empty()) prefix += '/';
    for (auto& [name, choice] : best)
        entries.push_back({name, prefix + name, choice.second});
    return entries; // std::map keeps them in ordinal order
}

} // namespace engine
