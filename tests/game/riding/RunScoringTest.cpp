// The arithmetic of a finished run: error points, stars, coins and the time limit.
#include "game/riding/run/RunScoring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// One row of the table: the inputs of a run, then the points and stars expected from them.
struct StarCase {
    const char* what;
    double elapsed;
    int32_t target;
    int32_t faults;
    int32_t assets; // obstacles + the spawn point
    float points;
    int32_t stars;
};

TEST(RunScoringTest, StarsFollowErrorPointsAndTheShareOfFaultedObstacles) {
    // Overtime counts in started seconds: 45.2 against 45 costs 1.0 and 48.5 costs 4.0. A fault
    // costs 4.0. The rows with one fault have equal points but 2 and 1 stars, so the asset count
    // alone separates them. A target of -1 switches overtime off, even at 500 s.
    const StarCase cases[] = {
        {"a clean run inside the target", 40.0, 45, 0, 5, 0.0f, 3},
        {"clean, 0.2 s over the target", 45.2, 45, 0, 5, 1.0f, 2},
        {"clean, 3.5 s over the target", 48.5, 45, 0, 5, 4.0f, 2},
        {"2 faults of 4 obstacles", 30.0, 45, 2, 5, 8.0f, 1},
        {"1 fault of 4 obstacles", 30.0, 45, 1, 5, 4.0f, 2},
        {"a file with only the spawn", 30.0, 45, 1, 1, 4.0f, 1},
        {"no target time", 500.0, -1, 0, 5, 0.0f, 3},
    };
    for (const StarCase& c : cases) {
        const float overtime = static_cast<float>(RunScoring::OvertimeSeconds(c.elapsed, c.target)) *
                               RunScoring::pointsPerOvertimeError;
        const float points =
            static_cast<float>(c.faults) * RunScoring::pointsPerObstaclePieceError + overtime;
        // Exact comparison works here because the expected sums are small whole numbers, which a
        // float holds exactly.
        EXPECT_EQ(points, c.points) << c.what;
        EXPECT_EQ(RunScoring::Stars(points, c.faults, c.assets), c.stars) << c.what;
    }
}

TEST(RunScoringTest, TheTimeLimitOfAHugeTargetDoesNotWrapRound) {
    // Twice a typed target of two thousand million seconds is far away, not negative.
    EXPECT_FALSE(RunScoring::TwiceTargetPassed(0.5, 2000000000));
    // Doubled in 32 bits, the largest target would wrap to -2, and any elapsed time would be past
    // it.
    EXPECT_FALSE(RunScoring::TwiceTargetPassed(1e6, std::numeric_limits<int32_t>::max()));
    EXPECT_DOUBLE_EQ(RunScoring::TimeLimit(2000000000), 4e9);
    // The limit itself still counts as in time: 90.0 is twice 45 and passes, 90.01 does not.
    EXPECT_FALSE(RunScoring::TwiceTargetPassed(90.0, 45));
    EXPECT_TRUE(RunScoring::TwiceTargetPassed(90.01, 45));
}

TEST(RunScoringTest, CoinsPerStarComeFromTheDifficultyTable) {
    const std::vector<RunScoring::DifficultyReward> table = {{"easy", 10}, {"hard", 20}, {"easy", 99}};
    EXPECT_EQ(RunScoring::CoinsPerStar(false, "easy", table), 10); // the first match
    EXPECT_EQ(RunScoring::CoinsPerStar(false, "hard", table), 20);
    EXPECT_EQ(RunScoring::CoinsPerStar(false, "tutorial", table), 0); // no entry pays nothing
    // The first argument overrides the table, where "hard" would pay 20.
    EXPECT_EQ(RunScoring::CoinsPerStar(true, "hard", table), 1);      // the player's own course
}

TEST(RunScoringTest, SecondsAreShownWithThreeDecimals) {
    EXPECT_EQ(RunScoring::FormatSeconds(60), "60.000");
    EXPECT_EQ(RunScoring::FormatSeconds(0), "0.000");
    // The value is rounded, not cut off, which would give 12.345.
    EXPECT_EQ(RunScoring::FormatSeconds(12.3456), "12.346");
}

} // namespace
