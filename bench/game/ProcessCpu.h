#pragma once
// CPU time of the whole process, every thread counted: on software GL the rasteriser's threads do
// the drawing, so this is the frame's work, which a loaded machine stretches less than wall time.
#include <ctime>

inline double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
