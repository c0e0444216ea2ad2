#pragma once
// The binary course file: a little-endian header (record count, target time), one record per
// placed object (length-prefixed UTF-8 template name, position, Euler angles in degrees) and an
// optional trailing last-ordered index. Reader and writer are pure functions over bytes so that
// packaged resources, user files, the course tool and the fuzzer all share one parser.
//
// The reader is bounded: every count and length is checked against the bytes that remain before
// anything is allocated, so a hostile file costs at most its own size in memory.
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One placed object of a course, as stored in the file.
struct ObstacleData {
    ObstacleData() = default;
    ObstacleData(std::string name, const engine::Vec3& position, const engine::Vec3& rotation)
        : ObstacleAssetName(std::move(name)), Position(position), Rotation(rotation) {}

    std::string ObstacleAssetName;
    engine::Vec3 Position{0.0f};
    // Euler angles in degrees, applied about Z, then X, then Y.
    engine::Vec3 Rotation{0.0f};

    engine::Quat RotationQuat() const { return engine::QuatFromEuler(Rotation); }
    bool operator==(const ObstacleData&) const = default;
};

// The smallest record on disk: a one-byte length prefix and six floats.
inline constexpr std::size_t kMinCourseRecordBytes = 1 + 6 * 4;
inline constexpr std::size_t kCourseHeaderBytes = 8;

struct CourseFileReadResult {
    // True when the header and every announced record were read.
    bool ok = false;
    // Why reading stopped; empty when ok.
    std::string error;
    // Set while ok when the records are whole but the file was cut inside its trailing index.
    std::string warning;
    int32_t completionTimeTarget = -1;
    int32_t lastOrderedObstacleIndex = -1;
    // Absent when the header could not be read or announced an impossible count; otherwise the
    // records read, in file order (a broken file keeps the records before the broken one).
    std::optional<std::vector<ObstacleData>> courseAssets;
};

CourseFileReadResult ReadCourseFile(std::span<const uint8_t> bytes);

struct CourseFileWriteResult {
    bool ok = false;
    std::string error;
    std::vector<uint8_t> bytes;
};

// Refuses (ok false, no bytes) anything the reader would refuse: a name that is not valid UTF-8
// or a non-finite position or angle. The record count written is always records.size().
CourseFileWriteResult WriteCourseFile(int32_t completionTimeTarget, std::span<const ObstacleData> records,
                                      int32_t lastOrderedObstacleIndex);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
