/*
 * Plays contacts on a four-obstacle course by calling the piece handlers directly with a layer, so
 * no physics has to run. A handler decides from the layer whether the touch counts, and the tests
 * then read the fault total, the recorded sound clips and the obstacle's error flag. Sounds belong
 * to a single piece and faults to the whole obstacle, which is why the two counts often differ.
 */
#include "CourseFixture.h"

#include "game/riding/obstacles/ObstacleWater.h"

using coursetest::CourseFixture;

// The three ways an obstacle faults, driven through the contact and trigger handlers the physics
// calls. Each obstacle faults once per run however many of its parts go wrong.
class ObstacleFaults : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        SelectCourse({"spawn", "oxer", "water", "wall", "vertical"});
        BasicSceneLogic::SetSceneState(SceneState::riding);
        // The spawn point is not an obstacle, so five names give four: 0 is the oxer, 1 the water,
        // 2 the wall and 3 the vertical. A failed check here also keeps the test body from running
        // with bad indices.
        ASSERT_EQ(manager().obstacleCount(), 4);
    }
    std::vector<ObstaclePiece*> PiecesOf(int i) {
        return obstacle(i).gameObject().GetComponentsInChildren<ObstaclePiece>();
    }
    int SoundCount(const std::string& clip) { return sounds->CountClip(clip); }
};

TEST_F(ObstacleFaults, TwoBarsOfOneObstacleGiveOneFaultAndTwoHitSounds) {
    auto bars = PiecesOf(0);
    ASSERT_EQ(bars.size(), 2u);
    bars[0]->OnPieceContactStarted({ObstaclePiece::groundLayer});
    bars[1]->OnPieceContactStarted({ObstaclePiece::groundLayer});
    // A bar bouncing on the ground again plays nothing more.
    bars[1]->OnPieceContactStarted({ObstaclePiece::groundLayer});
    // Three ground contacts on two bars: each bar sounds once, and the obstacle they share faults
    // once.
    EXPECT_EQ(faults(), 1);
    EXPECT_EQ(SoundCount("barHit"), 2);
    EXPECT_TRUE(obstacle(0).IsInError);
}

TEST_F(ObstacleFaults, BarLandingOnABarOrTheHorseFaultsOnlyOnceItReachesTheGround) {
    ObstaclePiece* bar = PiecesOf(0)[1];
    bar->OnPieceContactStarted({Obstacle::obstacleBarLayer});
    bar->OnPieceContactStarted({ObstaclePiece::playerCollisionLayer});
    EXPECT_EQ(faults(), 0);
    EXPECT_TRUE(sounds->clips.empty());
    bar->OnPieceContactStarted({ObstaclePiece::groundLayer});
    EXPECT_EQ(faults(), 1);
}

// Unlike a bar, which sounds once, water splashes on each entry of the horse, while the fault is
// still limited to one.
TEST_F(ObstacleFaults, WaterTwiceSplashesTwiceAndFaultsOnce) {
    auto* water = obstacle(1).gameObject().GetComponentInChildren<ObstacleWater>();
    ASSERT_NE(water, nullptr);
    water->OnWaterTriggerEntered({ObstaclePiece::playerCollisionLayer});
    water->OnWaterTriggerEntered({ObstaclePiece::playerCollisionLayer});
    // Only the horse splashes; a fallen bar or a solid contact does not.
    water->OnWaterTriggerEntered({Obstacle::obstacleBarLayer});
    water->OnPieceContactStarted({ObstaclePiece::groundLayer});
    EXPECT_EQ(SoundCount("splash"), 2);
    EXPECT_EQ(faults(), 1);
}

// A wall works the other way round from a bar: the ground means nothing to it and the horse's
// touch is the fault, without a sound.
TEST_F(ObstacleFaults, TouchingAWallFaultsOnContactWithTheHorseOnly) {
    auto* wall = obstacle(2).gameObject().GetComponentInChildren<ErrorOnHitPiece>();
    ASSERT_NE(wall, nullptr);
    wall->OnPieceContactStarted({ObstaclePiece::groundLayer});
    EXPECT_EQ(faults(), 0);
    wall->OnPieceContactStarted({ObstaclePiece::playerCollisionLayer});
    wall->OnPieceContactStarted({ObstaclePiece::playerCollisionLayer});
    EXPECT_EQ(faults(), 1);
    EXPECT_TRUE(sounds->clips.empty());
}

TEST_F(ObstacleFaults, ObstaclesFaultIndependentlyAndARebuildClearsEveryFault) {
    PiecesOf(0)[0]->OnPieceContactStarted({ObstaclePiece::groundLayer});
    PiecesOf(3)[0]->OnPieceContactStarted({ObstaclePiece::groundLayer});
    EXPECT_EQ(faults(), 2);

    ObstaclePiece* bar = PiecesOf(3)[0];
    const engine::Vec3 start = bar->transform().localPosition();
    bar->transform().SetLocalPosition(start + engine::Vec3(0.0f, -0.5f, 1.0f)); // knocked down
    // The rebuild clears the error flags and puts the bar back where it stood, but leaves the
    // running fault total alone, so the next hit takes it from 2 to 3.
    ObstacleCourseManager::BuildCourse(false);
    EXPECT_FALSE(obstacle(0).IsInError);
    EXPECT_FALSE(obstacle(3).IsInError);
    EXPECT_EQ(bar->transform().localPosition(), start);
    bar->OnPieceContactStarted({ObstaclePiece::groundLayer});
    EXPECT_EQ(faults(), 3);
    // The bar had already sounded before the rebuild, so a third sound shows that its once-only
    // state was reset too.
    EXPECT_EQ(SoundCount("barHit"), 3);
}

TEST_F(ObstacleFaults, SwitchedOffDetectionOrSoundsKeepTheRestWorking) {
    ObstaclePiece* quiet = PiecesOf(0)[0];
    quiet->enableErrorDetection = false;
    quiet->OnPieceContactStarted({ObstaclePiece::groundLayer});
    EXPECT_EQ(faults(), 0);
    EXPECT_EQ(SoundCount("barHit"), 1);
    soundSwitch->sounds = false;
    // The second bar is used because the first has already played its sound. The obstacle is not
    // yet in error, since the first bar's detection was off, so this hit can still fault.
    PiecesOf(0)[1]->OnPieceContactStarted({ObstaclePiece::groundLayer});
    soundSwitch->sounds = true;
    EXPECT_EQ(faults(), 1);
    EXPECT_EQ(SoundCount("barHit"), 1);
}
