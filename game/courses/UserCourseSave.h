#pragma once
// Saving a course the player named in the editor. Used by the parcours scene logic, which owns
// the current course; this part knows nothing of the scene and takes the placed objects as the
// scene reported them. Nothing the editor relies on changes unless the save succeeds: after a
// refused name or a refused course the previous current course and the selection stay as they
// were, so "play" still asks for a name.
#include "game/courses/CourseData.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct UserCourseLocation {
    std::string storageFolder; // the app's persistent storage folder
    std::string filename;      // the location's folder name
    std::string id;            // the location's id (older releases keyed statistics by it)
};

SaveResult SaveNewUserCourse(const UserCourseLocation& location, std::string_view name,
                             std::span<const PlacedCourseObject> placed, int32_t targetTime,
                             int32_t lastOrderedObstacle, std::optional<CourseData>& currentCourse);
