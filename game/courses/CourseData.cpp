/*
 * Holds one course in memory and moves it between its file and the game, and keeps the rules for
 * course paths and names. Loading, from a player's file or a packaged resource, ends in one method
 * that takes over whatever the file reader returned. Saving goes the other way: placed objects
 * become records, the records are checked, turned into bytes and written by replacing the file.
 * The free functions at the end build the paths and check a player's course name before it becomes
 * part of one.
 */
#include "game/courses/CourseData.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"
#include "game/courses/AtomicFile.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Indexed by the enum's numeric value, so the names must stay in the order of SaveResult.
constexpr std::array<const char*, 4> kSaveResultNames = {"SUCCESS", "OBSTACLEERRORS", "PLAYERSPAWNMISSING",
                                                         "FILEERROR"};

std::string_view TrimTrailingSlash(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    return folder;
}

// Decodes one code point of text already known to be valid UTF-8.
uint32_t DecodeAt(std::string_view text, std::size_t& i) {
    // The lead byte gives the number of following bytes, and each adds six bits: E3 80 80 starts
    // with 3, becomes 0xC0 and then 0x3000. The following bytes are read without a bounds check,
    // which is why the text must be valid. Afterwards i stands on the next code point.
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += extra + 1;
    return cp;
}

bool IsWhiteSpace(uint32_t cp) {
    return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

} // namespace

const char* SaveResultName(SaveResult result) {
    const auto index = static_cast<std::size_t>(result);
    return index < kSaveResultNames.size() ? kSaveResultNames[index] : "undefined";
}

// The file name is cut from m_filePath and the code from m_fileName, so the members must be
// declared in this order; members are initialised in declaration order.
CourseData::CourseData(std::string filePath)
    : m_filePath(std::move(filePath)), m_fileName(FileNameOf(m_filePath)),
      m_difficultyCode(DifficultyCodeOf(m_fileName)) {}

std::string CourseData::FileNameOf(std::string_view filePath) {
    const std::size_t slash = filePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

// Takes the part between the first and second underscore, or up to the end if there is no second:
// "Farm_E_01" and "Farm_E" both give "E". A name without an underscore is returned whole.
std::string CourseData::DifficultyCodeOf(std::string_view fileName) {
    const std::size_t underscore = fileName.find('_');
    const std::size_t start = underscore == std::string_view::npos ? 0 : underscore + 1;
    std::size_t end = fileName.find('_', start);
    if (end == std::string_view::npos) end = fileName.size();
    return std::string(fileName.substr(start, end - start));
}

// The fields are overwritten even when the read fails, so after false they hold what the reader
// returned and m_damaged is set. A warning is only logged and does not make the load fail.
bool CourseData::LoadRawData(std::span<const uint8_t> bytes) {
    CourseFileReadResult read = ReadCourseFile(bytes);
    m_completionTimeTarget = read.completionTimeTarget;
    m_lastOrderedObstacleIndex = read.lastOrderedObstacleIndex;
    m_courseAssets = std::move(read.courseAssets);
    m_damaged = !read.ok;
    if (!read.ok) engine::Log::Error("CourseData.LoadRawData: " + m_filePath + ": " + read.error);
    if (!read.warning.empty())
        engine::Log::Error("CourseData.LoadRawData: " + m_filePath + ": " + read.warning);
    return read.ok;
}

bool CourseData::LoadRawDataFromFile() {
    engine::FileResult read;
    // A file that cannot be read, or exceeds kMaxFileBytes, returns before any field is touched,
    // so earlier contents and the damaged flag stay.
    const auto bytes = engine::PlayerFolder::ReadAllBytes(m_filePath, kMaxFileBytes, &read);
    if (!bytes) {
        if (read.error == std::errc::file_too_large)
            engine::Log::Error("CourseData.LoadRawData: " + m_filePath + " is too large for a course");
        else
            engine::Log::Error("CourseData.LoadRawData: cannot open " + m_filePath);
        return false;
    }
    return LoadRawData(*bytes);
}

bool CourseData::LoadRawData(bool customMode, const PackagedResourceReader& readResource) {
    if (customMode) return LoadRawDataFromFile();
    // For a packaged course m_filePath is the resource name given to the reader. An empty reader
    // counts as a missing resource, and neither case is logged here.
    std::optional<std::vector<uint8_t>> bytes = readResource ? readResource(m_filePath) : std::nullopt;
    if (!bytes) return false;
    return LoadRawData(*bytes);
}

SaveResult CourseData::Save(std::span<const PlacedCourseObject> placed, int32_t timeToCompleteCourse,
                            int32_t lastOrderedObstacle) {
    // Placeholders cannot be written back; every one skipped inside the ordered part moves the
    // last ordered index down so the index still names the same object.
    std::vector<ObstacleData> records;
    records.reserve(placed.size());
    int32_t writtenLastOrdered = lastOrderedObstacle;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedCourseObject& object = placed[i];
        if (!object.templateName) {
            // i counts original positions, so it is compared with the original index and not the
            // lowered one. With last index 2 and a placeholder at 1, the written index is 1, where
            // the object from position 2 now stands. The cast keeps the comparison signed; an
            // unsigned one would turn -1 into a huge number and count every placeholder.
            if (static_cast<int64_t>(i) <= lastOrderedObstacle) --writtenLastOrdered;
            continue;
        }
        records.emplace_back(*object.templateName, object.localPosition, object.localEulerAngles);
    }
    // The fields are set before the checks, so this object describes the placed course even when
    // the save is refused and the file stays as it was.
    m_completionTimeTarget = timeToCompleteCourse;
    m_lastOrderedObstacleIndex = writtenLastOrdered;
    m_courseAssets = records;

    if (placed.empty()) return SaveResult::PLAYERSPAWNMISSING;
    // Overlaps are reported before a missing spawn, and an overlapping placeholder refuses the
    // save as well.
    for (const PlacedCourseObject& object : placed) {
        if (object.overlapCount > 0) return SaveResult::OBSTACLEERRORS;
    }
    // Only a spawn with a template name counts, because one without it was left out of the
    // records.
    bool hasSpawn = false;
    for (const PlacedCourseObject& object : placed)
        hasSpawn = hasSpawn || (object.templateName && object.isPlayerSpawn);
    if (!hasSpawn) return SaveResult::PLAYERSPAWNMISSING;

    const CourseFileWriteResult bytes = WriteCourseFile(timeToCompleteCourse, records, writtenLastOrdered);
    if (!bytes.ok) {
        engine::Log::Error("CourseData.Save: " + m_filePath + ": " + bytes.error);
        return SaveResult::FILEERROR;
    }
    const std::filesystem::path target(m_filePath);
    // The temporary goes one level above the course's folder: for "/data/Farm/Ride" that is
    // "/data". A relative "Farm/Ride" leaves nothing there, hence the ".".
    std::filesystem::path tempFolder = target.parent_path().parent_path();
    if (tempFolder.empty()) tempFolder = ".";
    std::string error;
    if (!WriteFileAtomically(target, tempFolder, bytes.bytes, error)) {
        engine::Log::Error("CourseData.Save: " + error);
        return SaveResult::FILEERROR;
    }
    return SaveResult::SUCCESS;
}

// Reads just the first four bytes instead of the whole course. A missing file gives false
// silently, while one shorter than four bytes is logged; the count is 0 in both cases.
bool CourseData::TryGetAssetCount(const std::string& filePath, int32_t& assetCount) {
    assetCount = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) return false;
    std::ifstream in(filePath, std::ios::binary);
    std::array<uint8_t, 4> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    if (!in) {
        engine::Log::Error("CourseData.TryGetAssetCount: cannot read " + filePath);
        return false;
    }
    // Lowest byte first, whatever the machine's own byte order: 2C 01 00 00 gives 300.
    assetCount = static_cast<int32_t>(
        static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    return true;
}

std::string PackagedCoursePath(std::string_view locationFolder, std::string_view resourceName) {
    std::string path = "Courses/";
    path.append(locationFolder).append("/").append(resourceName);
    return path;
}

std::string UserCoursePath(std::string_view storageFolder, std::string_view locationFolder,
                           std::string_view courseName) {
    // Trimming keeps the separator single: "/data/" and "/data" both lead to "/data/Farm/Ride".
    std::string path(TrimTrailingSlash(storageFolder));
    path.append("/").append(locationFolder).append("/").append(courseName);
    return path;
}

CourseNameProblem CheckUserCourseName(std::string_view name) {
    // Must come first, since DecodeAt relies on valid text. The order below also decides which
    // problem is named: a name of tabs alone is reported as empty, not as a control character.
    if (!IsValidUtf8(name)) return CourseNameProblem::invalidUtf8;
    bool allWhite = true;
    // The decoding stands before allWhite because it also advances i; the other way round, the
    // first visible character would stop the advance and the loop would never end. An empty name
    // skips the loop and counts as all white.
    for (std::size_t i = 0; i < name.size();)
        allWhite = IsWhiteSpace(DecodeAt(name, i)) && allWhite;
    if (allWhite) return CourseNameProblem::empty;
    if (name == "." || name == "..") return CourseNameProblem::dotName;
    if (name.find_first_of("/\\") != std::string_view::npos) return CourseNameProblem::pathSeparator;
    // Checking single bytes is enough here, because every byte of a multi-byte UTF-8 character is
    // 0x80 or above. The length limit that follows counts bytes too, so an "ä" uses two of the
    // 255.
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return CourseNameProblem::controlCharacter;
    }
    // The file system's limit for one name; saving writes a temporary of its own, shorter name.
    if (name.size() > 255) return CourseNameProblem::tooLong;
    // The folder's own helper files are never listed, so a course of such a name would vanish.
    if (name.starts_with(".hoofline-") ||
        name.find(engine::PlayerFolder::kTemporaryMarker) != std::string_view::npos)
        return CourseNameProblem::reserved;
    return CourseNameProblem::none;
}

const char* CourseNameProblemName(CourseNameProblem problem) {
    switch (problem) {
    case CourseNameProblem::none:
        return "none";
    case CourseNameProblem::empty:
        return "empty";
    case CourseNameProblem::dotName:
        return "dotName";
    case CourseNameProblem::pathSeparator:
        return "pathSeparator";
    case CourseNameProblem::controlCharacter:
        return "controlCharacter";
    case CourseNameProblem::tooLong:
        return "tooLong";
    case CourseNameProblem::invalidUtf8:
        return "invalidUtf8";
    case CourseNameProblem::reserved:
        return "reserved";
    }
    // Reached only by a value that matches none of the cases.
    return "undefined";
}
