// Reading and writing a large course file: the course list reads every card's file when it
// opens, so reading must stay cheap.
#include "game/courses/CourseFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the same records for a given count on each call, so runs compare. The names cycle through
// 17 values, and the yaw wraps within 0 to 359: record 10 gets 370 % 360 = 10.
std::vector<ObstacleData> LargeCourse(int count) {
    std::vector<ObstacleData> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        records.push_back({"forest_obstacle_" + std::to_string(i % 17),
                           {static_cast<float>(i) * 0.5f, 0.0f, static_cast<float>(i) * 1.25f},
                           {0.0f, static_cast<float>((i * 37) % 360), 0.0f}});
    }
    return records;
}

void BM_ReadCourseFile(benchmark::State& state) {
    // Written once, ahead of the loop, so the timing covers reading alone; the 5 stays fixed
    // whatever the record count.
    const CourseFileWriteResult file = WriteCourseFile(90, LargeCourse(static_cast<int>(state.range(0))), 5);
    for (auto _ : state) {
        CourseFileReadResult read = ReadCourseFile(file.bytes);
        benchmark::DoNotOptimize(read);
    }
    // Total bytes over all iterations, from which the library reports throughput, making the 50
    // and 1000 record runs comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_ReadCourseFile)->Arg(50)->Arg(1000);

void BM_WriteCourseFile(benchmark::State& state) {
    // Built before the loop so that making the name strings isn't timed as writing.
    const std::vector<ObstacleData> records = LargeCourse(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CourseFileWriteResult file = WriteCourseFile(90, records, 5);
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_WriteCourseFile)->Arg(50)->Arg(1000);

} // namespace
