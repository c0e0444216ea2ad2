/*
 * Finds the courses shipped with the game and the folder a location keeps them in.
 * ReadPackagedCourse yields the bytes of a binary course, converting a JSON source in memory, so
 * its caller handles one format. The listing functions merge the packaged resources with the extra
 * roots, and the index before the underscore orders them. LocationFolder and SelectedLocationId
 * supply the folder name and the location from the game state, with fallbacks when no game state
 * has them.
 */
#include "game/session/scene/PackagedCourses.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/storage/Resources.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseFile.h"
#include "game/courses/CourseJson.h"
#include "game/session/Game.h"
#include "game/session/scene/SceneSpecificData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

std::optional<std::vector<uint8_t>> ReadPackagedCourse(std::string_view resourcePath) {
    if (!engine::Resources::IsSafePath(resourcePath)) {
        engine::Log::Error("ReadPackagedCourse: refused path " + std::string(resourcePath));
        return std::nullopt;
    }
    std::error_code ec;
    // Extra roots are searched first and by the exact path; a file found there is returned as it
    // is, without conversion.
    for (const std::filesystem::path& root : engine::Resources::ExtraRoots()) {
        const std::filesystem::path file = root / std::filesystem::path(std::string(resourcePath));
        if (std::filesystem::is_regular_file(file, ec))
            return engine::PlayerFolder::ReadAllBytes(file, CourseData::kMaxFileBytes);
    }
    const std::optional<std::filesystem::path> found = engine::Resources::Find(resourcePath);
    if (!found) return std::nullopt;
    if (found->extension() != ".json")
        return engine::PlayerFolder::ReadAllBytes(*found, CourseData::kMaxFileBytes);
    const std::optional<std::string> text =
        engine::Resources::LoadText(resourcePath, CourseData::kMaxFileBytes);
    if (!text) return std::nullopt;
    const CourseJsonParseResult source = CourseFromJson(*text);
    if (!source.ok) {
        engine::Log::Error("ReadPackagedCourse: " + std::string(resourcePath) + ": " + source.error);
        return std::nullopt;
    }
    // The parsed course is written out as a binary course file, so a JSON source passes through
    // the same format as the others.
    CourseFileWriteResult bytes =
        WriteCourseFile(source.completionTimeTarget, source.assets, source.lastOrderedObstacleIndex);
    if (!bytes.ok) return std::nullopt;
    // A member is not moved from implicitly on return, so without std::move the whole buffer would
    // be copied.
    return std::move(bytes.bytes);
}

int32_t PackagedCourseIndex(std::string_view name) {
    const size_t underscore = name.find('_');
    // The underscore may stand at positions 1 to 6, so there are at most six digits and the
    // largest index, 999999, fits in int32_t.
    if (underscore == 0 || underscore == std::string_view::npos || underscore > 6) return -1;
    int32_t index = 0;
    for (size_t i = 0; i < underscore; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        // For "12_hard" the index goes 0, 1, 12. A name such as "1a_hard" has already returned -1
        // at the letter.
        index = index * 10 + (name[i] - '0');
    }
    return index;
}

std::vector<std::string> ListPackagedCourseNames(std::string_view locationFolder) {
    // The set drops a name found in several roots and keeps the rest in name order.
    std::set<std::string> names;
    const std::string folder = "Courses/" + std::string(locationFolder);
    for (const engine::ResourceEntry& entry : engine::Resources::List(folder))
        names.insert(entry.name);
    std::error_code ec;
    for (const std::filesystem::path& root : engine::Resources::ExtraRoots()) {
        const std::filesystem::path dir = root / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file(ec)) names.insert(e.path().filename().string());
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> ListPackagedCourses(std::string_view locationFolder) {
    std::vector<std::string> out;
    for (std::string& name : ListPackagedCourseNames(locationFolder))
        if (PackagedCourseIndex(name) >= 0) out.push_back(std::move(name));
    // By name "10_x" would come before "2_x"; comparing the numbers puts 2 first. Equal indices
    // keep their name order because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return PackagedCourseIndex(a) < PackagedCourseIndex(b);
    });
    return out;
}

std::string LocationFolder(std::string_view locationId) {
    if (const Game* game = Game::instance())
        if (const ParcourInfo* info = game->GetParcoursInfo(locationId); info && !info->filename.empty())
            return info->filename;
    if (const auto text = engine::Resources::LoadText("data/catalogue")) {
        // With exceptions turned off, broken JSON gives a discarded value, which is not an object,
        // so the name falls back to the id.
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("dataParcours") && doc["dataParcours"].is_array())
            for (const auto& entry : doc["dataParcours"]) {
                // Entries of another shape are passed over, never thrown at.
                if (!entry.is_object()) continue;
                const auto id = entry.find("id");
                const auto filename = entry.find("filename");
                if (id != entry.end() && id->is_string() && *id == locationId && filename != entry.end() &&
                    filename->is_string() && !filename->get_ref<const std::string&>().empty())
                    return filename->get<std::string>();
            }
    }
    std::string folder(locationId);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    if (!folder.empty()) folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    return folder;
}

// Empty when neither source knows a location, which SaveNewCourse treats as an error.
std::string SelectedLocationId() {
    if (const Game* game = Game::instance())
        if (const ParcourInfo* selected = game->selectedParcours()) return selected->id;
    const SceneSpecificData* settings = SceneSpecificData::instance;
    return settings ? settings->courseID : std::string();
}
