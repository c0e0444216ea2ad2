#include "game/riding/run/RunScoring.h"

#include "game/services/LocaManager.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace RunScoring {

int32_t OvertimeSeconds(double elapsed, int32_t targetSeconds) {
    if (targetSeconds < 0 || !std::isfinite(elapsed)) return 0;
    const double overtime = elapsed - static_cast<double>(targetSeconds);
    if (overtime <= 0.0) return 0;
    const double seconds = std::ceil(overtime);
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

int32_t Stars(float totalErrors, int32_t piecesDropped, int32_t courseAssetCount) {
    if (totalErrors == 0.0f) return 3;
    const int32_t obstacles = courseAssetCount - 1;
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
    if (!std::isfinite(seconds)) seconds = 0.0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    std::string text = buffer;
    // snprintf follows the C locale, which the game never changes: the point is always there.
    if (const size_t point = text.find('.'); point != std::string::npos && decimalSeparator != ".")
        text.replace(point, 1, decimalSeparator.empty() ? std::string_view(".") : decimalSeparator);
    return text;
}

std::string FormatSeconds(double seconds) {
    std::string separator;
    // Only a short, plain separator from the table is used; anything else keeps the point.
    if (!LocaManager::TryGetString("DECIMAL_SEPARATOR", separator) || separator.empty() ||
        separator.size() > 3)
        separator = ".";
    return FormatSeconds(seconds, separator);
}

} // namespace RunScoring
