#pragma once
// The arithmetic of a finished run: error points, stars and coins. Pure functions so the
// result screen, the riding screen and the tests agree on every number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RunScoring {

inline constexpr float pointsPerObstaclePieceError = 4.0f;
inline constexpr float pointsPerOvertimeError = 1.0f;

// Started seconds beyond the target (0 when inside it or without a target).
int32_t OvertimeSeconds(double elapsed, int32_t targetSeconds);

// 3 without error points; else 2 when fewer than half of the obstacles faulted, else 1. The
// course file holds the spawn point besides the obstacles; a file with nothing else counts as
// every obstacle faulted rather than dividing by zero.
int32_t Stars(float totalErrors, int32_t piecesDropped, int32_t courseAssetCount);

// The run-out of the clock: more than twice the target has passed. In double, so a typed target
// up to the largest 32-bit value never wraps round into an instant end.
bool TwiceTargetPassed(double elapsed, int32_t targetSeconds);
double TimeLimit(int32_t targetSeconds);

struct DifficultyReward {
    std::string difficultyCode;
    int32_t baseCoinAward = 0;
};

// Coins per star: 1 on the player's own courses, else the first table entry of the course's
// difficulty, else 0.
int32_t CoinsPerStar(bool userCourse, std::string_view difficultyCode,
                     const std::vector<DifficultyReward>& table);

// "F3" with the active language's decimal separator (its text "DECIMAL_SEPARATOR", else a
// point): 60 gives "60.000", in German "60,000".
std::string FormatSeconds(double seconds);
std::string FormatSeconds(double seconds, std::string_view decimalSeparator);

} // namespace RunScoring
