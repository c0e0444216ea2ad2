// Fuzzes the course file reader. Besides never crashing, whatever it reads must write back and
// read again to the same course, bit for bit.
#include "game/courses/CourseFile.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// Compares bit patterns because float equality would not do: a NaN never equals itself, which
// would fail a faithful round trip, while 0.0 equals -0.0 although their bits are 0x00000000 and
// 0x80000000.
bool SameBits(const engine::Vec3& a, const engine::Vec3& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CourseFileReadResult read = ReadCourseFile(std::span<const uint8_t>(data, size));
    // A refused input is a normal result; only accepted ones go on to the round trip.
    if (!read.ok) return 0;
    const CourseFileWriteResult written =
        WriteCourseFile(read.completionTimeTarget, *read.courseAssets, read.lastOrderedObstacleIndex);
    // Anything the reader accepts, the writer must accept too.
    if (!written.ok) std::abort();
    const CourseFileReadResult again = ReadCourseFile(written.bytes);
    if (!again.ok || again.completionTimeTarget != read.completionTimeTarget) std::abort();
    if (again.lastOrderedObstacleIndex != read.lastOrderedObstacleIndex) std::abort();
    // Checked before the loop, which uses one index for both lists. Obstacles must also come back
    // in the same order.
    if (again.courseAssets->size() != read.courseAssets->size()) std::abort();
    for (std::size_t i = 0; i < read.courseAssets->size(); ++i) {
        const ObstacleData& a = (*read.courseAssets)[i];
        const ObstacleData& b = (*again.courseAssets)[i];
        if (a.ObstacleAssetName != b.ObstacleAssetName || !SameBits(a.Position, b.Position) ||
            !SameBits(a.Rotation, b.Rotation)) {
            std::abort();
        }
    }
    return 0;
}
