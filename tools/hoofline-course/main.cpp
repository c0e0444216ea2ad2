// hoofline-course: the course content tool.
//   dump FILE              the course as one JSON object (exit 0 ok, 1 broken, 2 missing)
//   build SOURCE.json OUT  the binary course file from its readable form
//   check FILE...          one line per file: ok or why not
//   list [PACKAGED_DIR]    the packaged courses: location id, index, difficulty code, path
// Every failure is a message on stderr and a non-zero exit; no input makes it crash.
#include "engine/storage/Resources.h"
#include "game/core/Catalogue.h"
#include "game/courses/AtomicFile.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseFile.h"
#include "game/courses/CourseJson.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBad = 1;
// The highest code, because Check keeps the largest one: a run with both a broken and a missing
// file exits with 2.
constexpr int kExitMissing = 2;

int Usage() {
    std::cerr << "usage: hoofline-course dump FILE\n"
                 "       hoofline-course build SOURCE.json OUT\n"
                 "       hoofline-course check FILE...\n"
                 "       hoofline-course list [PACKAGED_DIR]\n";
    return kExitBad;
}

// The whole file, or nothing (with a message) when it is missing, unreadable or too large to
// be a course.
std::optional<std::vector<uint8_t>> ReadInput(const std::string& path, int& exitCode) {
    // The calls that take ec report file system trouble through it instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        std::cerr << "hoofline-course: " << path
                  << (fs::exists(path, ec) ? ": not a regular file\n" : ": no such file\n");
        // A folder ends here too, so it exits with 2 just like a path that does not exist.
        exitCode = kExitMissing;
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // ec is tested first because a failed file_size returns the largest possible number. The limit
    // comes before the buffer is allocated, so a huge file costs no memory.
    if (ec || size > CourseData::kMaxFileBytes) {
        std::cerr << "hoofline-course: " << path << ": "
                  << (ec ? "cannot read size" : "too large for a course") << "\n";
        exitCode = kExitBad;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the stream's fail bit, so a file that shrank since its size was taken is
    // refused. An empty file passes as zero bytes and is left for the parser to judge.
    if (!in && !bytes.empty()) {
        std::cerr << "hoofline-course: " << path << ": cannot read\n";
        exitCode = kExitMissing;
        return std::nullopt;
    }
    return bytes;
}

int Dump(const std::string& path) {
    int exitCode = kExitOk;
    const auto bytes = ReadInput(path, exitCode);
    if (!bytes) return exitCode;
    const CourseFileReadResult course = ReadCourseFile(*bytes);
    // Printed even when the course is broken; the error goes to stderr, so stdout holds only the
    // JSON.
    std::cout << CourseToJson(course);
    if (!course.ok) std::cerr << "hoofline-course: " << path << ": " << course.error << "\n";
    return course.ok ? kExitOk : kExitBad;
}

// Parses and encodes the whole course before the output is touched, so a bad source leaves an
// earlier OUT file as it was.
int Build(const std::string& sourcePath, const std::string& outPath) {
    int exitCode = kExitOk;
    // The readable source comes under the same size limit as a binary course.
    const auto text = ReadInput(sourcePath, exitCode);
    if (!text) return exitCode;
    // The view borrows the bytes in text, which stay alive until Build returns.
    const CourseJsonParseResult source =
        CourseFromJson(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    if (!source.ok) {
        std::cerr << "hoofline-course: " << sourcePath << ": " << source.error << "\n";
        return kExitBad;
    }
    const CourseFileWriteResult file =
        WriteCourseFile(source.completionTimeTarget, source.assets, source.lastOrderedObstacleIndex);
    if (!file.ok) {
        std::cerr << "hoofline-course: " << sourcePath << ": " << file.error << "\n";
        return kExitBad;
    }
    const fs::path out(outPath);
    // A bare name such as out.bin has an empty parent path, so the current folder stands in for
    // it.
    const fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    std::string error;
    if (!WriteFileAtomically(out, folder, file.bytes, error)) {
        std::cerr << "hoofline-course: " << error << "\n";
        return kExitBad;
    }
    return kExitOk;
}

// Goes on after a failure, so each path is tried. Parse errors go to stdout as the file's result
// line, while files that cannot be read are reported by ReadInput on stderr.
int Check(const std::vector<std::string>& paths) {
    int worst = kExitOk;
    for (const std::string& path : paths) {
        int exitCode = kExitOk;
        const auto bytes = ReadInput(path, exitCode);
        if (!bytes) {
            worst = std::max(worst, exitCode);
            continue;
        }
        const CourseFileReadResult course = ReadCourseFile(*bytes);
        if (course.ok) {
            std::cout << path << ": ok, " << course.courseAssets->size() << " records\n";
        } else {
            std::cout << path << ": error: " << course.error << "\n";
            worst = std::max(worst, kExitBad);
        }
    }
    return worst;
}

// id is what List prints and filename is the folder it reads; for a folder the catalogue does not
// name, the two are the same.
struct ListedLocation {
    std::string id;
    std::string filename;
};

// The locations in catalogue order, each with its course folder. A folder below Courses/ that
// the catalogue does not name is listed after them under its folder name, so nothing packaged
// goes unseen; without a readable catalogue every folder is listed that way, in name order.
std::vector<ListedLocation> Locations(const fs::path& coursesRoot) {
    std::vector<ListedLocation> locations;
    if (const auto text = engine::Resources::LoadText(Catalogue::kResourcePath)) {
        const Catalogue catalogue = ParseCatalogue(*text, Catalogue::kResourcePath);
        for (const ParcourInfo& parcour : catalogue.dataParcours)
            locations.push_back({parcour.id, parcour.filename});
    } else {
        std::cerr << "hoofline-course: no catalogue; listing locations by folder name\n";
    }
    std::vector<std::string> unnamed;
    std::error_code ec;
    // A failed is_directory only skips that entry, since the increment that follows resets ec; a
    // failed increment ends the walk.
    for (fs::directory_iterator it(coursesRoot, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        const std::string folder = it->path().filename().string();
        const bool named = std::any_of(locations.begin(), locations.end(),
                                       [&](const ListedLocation& l) { return l.filename == folder; });
        if (!named) unnamed.push_back(folder);
    }
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(unnamed.begin(), unnamed.end());
    for (const std::string& folder : unnamed)
        locations.push_back({folder, folder});
    return locations;
}

// The list position of a packaged course: the whole number before its first "_".
std::optional<int> CourseIndex(const std::string& name) {
    const std::size_t underscore = name.find('_');
    // Nine digits at most, so the largest value, 999999999, fits an int without overflow.
    if (underscore == 0 || underscore == std::string::npos || underscore > 9) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < underscore; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        // For 12_easy the value goes 1, then 1 * 10 + 2 = 12.
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

int List(const fs::path& packagedRoot) {
    const fs::path coursesRoot = packagedRoot / "Courses";
    std::error_code ec;
    if (!fs::is_directory(coursesRoot, ec)) {
        std::cerr << "hoofline-course: no packaged courses at " << coursesRoot.string() << "\n";
        return kExitMissing;
    }
    for (const ListedLocation& location : Locations(coursesRoot)) {
        struct Entry {
            int index;
            std::string name;
        };
        std::vector<Entry> entries;
        // A location whose folder cannot be opened starts at the end iterator and adds no lines;
        // the listing goes on with the next.
        for (fs::directory_iterator it(coursesRoot / location.filename, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            // Names without a leading number and underscore, such as notes.txt, are left out.
            if (const auto index = CourseIndex(name)) entries.push_back({*index, name});
        }
        // Compares numbers, so 2 comes before 10; names such as 1_a and 01_b share an index and
        // fall back to name order.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.index != b.index ? a.index < b.index : a.name < b.name;
        });
        for (const Entry& e : entries) {
            std::cout << location.id << '\t' << e.index << '\t'
                      << CourseData::DifficultyCodeOf(CourseData::FileNameOf(e.name)) << '\t'
                      << PackagedCoursePath(location.filename, e.name) << '\n';
        }
    }
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "dump" && args.size() == 2) return Dump(args[1]);
    if (command == "build" && args.size() == 3) return Build(args[1], args[2]);
    if (command == "check" && args.size() >= 2) return Check({args.begin() + 1, args.end()});
    // Without a folder argument the path built into the program is used.
    if (command == "list" && args.size() <= 2)
        return List(args.size() == 2 ? args[1] : HOOFLINE_PACKAGED_COURSES_DIR);
    // Unknown commands and wrong argument counts end up here and exit with 1.
    return Usage();
}
