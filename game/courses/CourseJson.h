#pragma once
// The readable form of a course file, used by the course tool to build packaged courses from
// their sources and to show what a file holds. Floats are printed in their shortest form that
// reads back to the same 32-bit value, so build and dump are exact inverses.
#include "game/courses/CourseFile.h"

#include <string>
#include <string_view>

// One JSON object: {"ok", "completionTimeTarget", "lastOrderedObstacleIndex", "assets": [...]}.
std::string CourseToJson(const CourseFileReadResult& course);

struct CourseJsonParseResult {
    bool ok = false;
    std::string error;
    int32_t completionTimeTarget = -1;
    int32_t lastOrderedObstacleIndex = -1;
    std::vector<ObstacleData> assets;
};

// Never throws; a malformed source answers ok false with the reason.
CourseJsonParseResult CourseFromJson(std::string_view text);
