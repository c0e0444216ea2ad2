#pragma once
// CourseData: one course in memory, packaged or built by the player. Owned by whoever reads or
// edits the course (the parcours scene logic, the course list's cards, the course tool); it
// holds no stream beyond a single load or save. The scene side collects its placed objects into
// `PlacedCourseObject`s, so this record never depends on scene objects.
#include "game/courses/CourseFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class SaveResult : int32_t {
    SUCCESS = 0,
    OBSTACLEERRORS = 1,
    PLAYERSPAWNMISSING = 2,
    FILEERROR = 3,
};

// "SUCCESS", "OBSTACLEERRORS", ...; "undefined" for a value outside the enumeration.
const char* SaveResultName(SaveResult result);

// One active placed object below the obstacle root, in hierarchy order, as the editor scene
// reports it for saving.
struct PlacedCourseObject {
    // The template's name; absent for a placeholder whose template was not found on loading.
    std::optional<std::string> templateName;
    bool isPlayerSpawn = false;
    int overlapCount = 0;
    engine::Vec3 localPosition{0.0f};
    engine::Vec3 localEulerAngles{0.0f};
};

// Reads a packaged resource by path; absent when there is no such resource.
using PackagedResourceReader = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;

class CourseData {
public:
    // Anything larger is not a course; refusing it keeps a planted file from filling memory.
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    explicit CourseData(std::string filePath);

    const std::string& FilePath() const { return m_filePath; }
    const std::string& FileName() const { return m_fileName; }
    const std::string& DifficultyCode() const { return m_difficultyCode; }

    // Absent until a file has been read or a save has collected the scene. Holds only records
    // that were read in full, so consumers never meet an empty entry.
    const std::optional<std::vector<ObstacleData>>& CourseAssets() const { return m_courseAssets; }
    void SetCourseAssets(std::optional<std::vector<ObstacleData>> assets) {
        m_courseAssets = std::move(assets);
    }
    int32_t CompletionTimeTarget() const { return m_completionTimeTarget; }
    void SetCompletionTimeTarget(int32_t seconds) { m_completionTimeTarget = seconds; }
    int32_t LastOrderedObstacleIndex() const { return m_lastOrderedObstacleIndex; }
    void SetLastOrderedObstacleIndex(int32_t index) { m_lastOrderedObstacleIndex = index; }

    // Reads the user file at FilePath when `customMode` is set, else the packaged resource at
    // FilePath through `readResource`. True when the header and every record were read; a
    // missing packaged resource answers false without a log line.
    bool LoadRawData(bool customMode, const PackagedResourceReader& readResource = {});
    bool LoadRawDataFromFile();
    bool LoadRawData(std::span<const uint8_t> bytes);
    // The last load found the file broken (cut inside a record, a bad count or name): what it
    // holds is not the whole course, so it must not be ridden or earn records as if it were.
    bool Damaged() const { return m_damaged; }

    // Checks the placed objects and writes the file at FilePath. The file is replaced only
    // once the new one is complete; its temporary copy lives in the folder above the location
    // folder, so the course list never shows it.
    SaveResult Save(std::span<const PlacedCourseObject> placed, int32_t timeToCompleteCourse,
                    int32_t lastOrderedObstacle);

    // Reads only the record count of the file at `filePath` (file system only).
    static bool TryGetAssetCount(const std::string& filePath, int32_t& assetCount);

    // Rules shared with the course list and the course tool.
    static std::string FileNameOf(std::string_view filePath);
    static std::string DifficultyCodeOf(std::string_view fileName);

private:
    std::string m_filePath;
    std::string m_fileName;
    std::string m_difficultyCode;
    std::optional<std::vector<ObstacleData>> m_courseAssets;
    int32_t m_completionTimeTarget = -1;
    int32_t m_lastOrderedObstacleIndex = 0;
    bool m_damaged = false;
};

// Course paths. Folders are joined with exactly one "/", so the path a save builds and the path
// the course list builds from a listed file are byte-identical (statistics are keyed by them).
std::string PackagedCoursePath(std::string_view locationFolder, std::string_view resourceName);
std::string UserCoursePath(std::string_view storageFolder, std::string_view locationFolder,
                           std::string_view courseName);

enum class CourseNameProblem {
    none,
    empty,         // empty or white space only
    dotName,       // "." or ".."
    pathSeparator, // "/" or "\"
    controlCharacter,
    tooLong, // more than 255 bytes of UTF-8
    invalidUtf8,
    reserved, // the name of a file the game keeps in the folder for itself
};

// Whether a typed course name can be one file name inside a location folder. The name is never
// trimmed or rewritten: it is part of the course's statistics key.
CourseNameProblem CheckUserCourseName(std::string_view name);
const char* CourseNameProblemName(CourseNameProblem problem);
