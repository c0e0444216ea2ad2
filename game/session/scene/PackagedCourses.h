#pragma once
// Packaged courses as the game reads them: the binary files the course tool builds beside the
// game (packaged/Courses/<folder>/<name>, from the locations' definitions in content/). A readable
// course <folder>/<name>.json under a resource root is converted in memory instead. The binary
// always wins, so a readable copy never shadows what was shipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::optional<std::vector<uint8_t>> ReadPackagedCourse(std::string_view resourcePath);
// Every course resource name of a location folder, whatever its index, once each, by name.
std::vector<std::string> ListPackagedCourseNames(std::string_view locationFolder);
// The course names of a location folder ("0_easy", "1_medium", ...), sorted by their index.
std::vector<std::string> ListPackagedCourses(std::string_view locationFolder);
// The leading index of a course name ("3_hard" is 3); -1 without one.
int32_t PackagedCourseIndex(std::string_view name);
// The folder name of a location's courses ("meadow" is "Meadow"): the catalogue's, else the
// packaged catalogue's, else the id with a capital first letter.
std::string LocationFolder(std::string_view locationId);
// The location the player is at: the game state's selection, else the loaded location scene's.
std::string SelectedLocationId();
