/*
 * Checks the course name, writes the course file and then makes the new course both the selected
 * and the current one. A failed step returns at once, so the later assignments run only after a
 * successful save.
 */
#include "game/courses/UserCourseSave.h"

#include "engine/core/Log.h"
#include "game/courses/CourseSaveData.h"

SaveResult SaveNewUserCourse(const UserCourseLocation& location, std::string_view name,
                             std::span<const PlacedCourseObject> placed, int32_t targetTime,
                             int32_t lastOrderedObstacle, std::optional<CourseData>& currentCourse) {
    const CourseNameProblem problem = CheckUserCourseName(name);
    if (problem != CourseNameProblem::none) {
        engine::Log::Error(std::string("SaveNewCourse: course name refused (") +
                           CourseNameProblemName(problem) + ")");
        return SaveResult::FILEERROR;
    }
    CourseData course(UserCoursePath(location.storageFolder, location.filename, name));
    const SaveResult result = course.Save(placed, targetTime, lastOrderedObstacle);
    if (result != SaveResult::SUCCESS) return result;

    CourseSaveData::SelectedCourseFilePath = course.FilePath();
    // Same path as the file's, but with the location's id in place of its folder name.
    CourseSaveData::SelectedWrongSaveKey = UserCoursePath(location.storageFolder, location.id, name);
    CourseSaveData::SavedUserFileName = std::string(name);
    // Moved from last, because the selection above still reads the path from `course`.
    currentCourse = std::move(course);
    return SaveResult::SUCCESS;
}
