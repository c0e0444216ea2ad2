/*
 * Turns a run's clock time and fault counts into overtime seconds, stars, a time limit and a coin
 * rate, keeping no state between calls.
 */
#include "game/riding/run/RunScoring.h"

#include "game/services/LocaFormat.h"

#include <cmath>
#include <limits>

namespace RunScoring {

int32_t OvertimeSeconds(double elapsed, int32_t targetSeconds) {
    if (targetSeconds < 0 || !std::isfinite(elapsed)) return 0;
    const double overtime = elapsed - static_cast<double>(targetSeconds);
    if (overtime <= 0.0) return 0;
    // A started second counts in full: 61.2 seconds against a target of 60 leaves 1.2, which
    // becomes 2.
    const double seconds = std::ceil(overtime);
    // Converting a double beyond the int32_t range is undefined, so large values are capped before
    // the cast.
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

int32_t Stars(float totalErrors, int32_t piecesDropped, int32_t courseAssetCount) {
    if (totalErrors == 0.0f) return 3;
    const int32_t obstacles = courseAssetCount - 1;
    // With 9 assets there are 8 obstacles: 3 dropped gives 0.375 and two stars, 4 gives exactly
    // 0.5 and one.
    const float q = obstacles > 0 ? static_cast<float>(piecesDropped) / static_cast<float>(obstacles) : 1.0f;
    return q < 0.5f ? 2 : 1;
}

double TimeLimit(int32_t targetSeconds) {
    return 2.0 * static_cast<double>(targetSeconds);
}

bool TwiceTargetPassed(double elapsed, int32_t targetSeconds) {
    return elapsed > TimeLimit(targetSeconds);
}

int32_t CoinsPerStar(bool userCourse, std::string_view difficultyCode,
                     const std::vector<DifficultyReward>& table) {
    if (userCourse) return 1;
    for (const DifficultyReward& entry : table)
        if (entry.difficultyCode == difficultyCode) return entry.baseCoinAward;
    return 0;
}

std::string FormatSeconds(double seconds, std::string_view decimalSeparator) {
    return FormatLocaSeconds(seconds, decimalSeparator);
}

std::string FormatSeconds(double seconds) {
    return FormatLocaSeconds(seconds);
}

} // namespace RunScoring
