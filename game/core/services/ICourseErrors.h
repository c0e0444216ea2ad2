#pragma once
// Where obstacles report a fault of the running course (a knocked bar, a touched part, water).
// The riding screen's error counter scores it; every report is counted here first, so a scripted
// ride and the tests read how many faults a ride had. The default only counts.
#include <cstdint>

class ICourseErrors {
public:
    virtual ~ICourseErrors() = default;
    virtual void AddObstaclePieceError() = 0;
    // Faults reported in this world so far.
    virtual int32_t faultsReported() const = 0;
};
