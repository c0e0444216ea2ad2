/*
 * Steps a horse through frames of 0.02 seconds and checks its speed, heading, jumps and search for
 * the way back. Requests enter through the controller or an override on the horse, Face sets what
 * the sensor sees, and both take effect when the next frames run. Results are read from the horse,
 * its animator and the animator's runtime parameters. The tests of the way-back turn and of the
 * collision force call those calculations directly, without the riding scene.
 */
#include "RidingFixture.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "game/riding/horse/HorseMotion.h"
#include "game/riding/horse/PlayerCollisionBehaviour.h"

#include <cmath>

using engine::Vec3;
using ridingtest::RidingFixture;

namespace {

class PlayerControllerTest : public RidingFixture {};

} // namespace

TEST_F(PlayerControllerTest, RunsWithoutInputBrakesToAStopAndRunsAgain) {
    manager->obstacles.clear(); // open field
    Frames(10);
    // Ten frames are 0.2 seconds, which at 2 per second gives 0.4.
    EXPECT_NEAR(horse->CurrentSpeed, 0.4f, 1e-4f) << "2 per second from standing";
    Frames(20);
    EXPECT_FLOAT_EQ(horse->CurrentSpeed, 1.0f) << "capped by the turn curve";
    const float z = horse->transform().position().z;
    // Speed is raised before the horse moves in each frame: the 25 ramp frames cover 0.26 and the
    // last 5 at full speed 0.1. Moving first would cover less and miss the tolerance.
    EXPECT_NEAR(z, 0.36f, 1e-3f) << "half a second of ramp, then full speed";

    controller->ExternalBrake();
    Frames(13);
    EXPECT_EQ(horse->CurrentSpeed, 0.0f);
    EXPECT_TRUE(runtime->GetBool("Brake"));
    // One brake call holds until EndExternalMove, and counts as one input although it lasted 13
    // frames.
    EXPECT_EQ(horse->BrakeInputs(), 1);

    controller->EndExternalMove();
    Frames(5);
    EXPECT_NEAR(horse->CurrentSpeed, 0.2f, 1e-4f);
    EXPECT_FALSE(runtime->GetBool("Brake"));
}

TEST_F(PlayerControllerTest, ApproachSpeedPullNearTheNextObstacleOnlyWhenFacingIt) {
    horse->CurrentSpeed = 1.0f;
    horse->transform().SetPosition(Vec3(0, 0, 4.0f)); // axial distance 6: no pull yet
    Frames(1);
    EXPECT_FLOAT_EQ(horse->CurrentSpeed, 1.0f);
    // The pull starts within 1.25 times 4, that is 5 units of the obstacle at z 10. Five frames
    // then take 0.2 off the speed.
    horse->transform().SetPosition(Vec3(0, 0, 5.5f)); // 4.5 < 1.25 * 4
    Frames(5);
    EXPECT_NEAR(horse->CurrentSpeed, 0.8f, 1e-4f) << "toward 0.6 at 2 per second";
    Frames(20);
    EXPECT_NEAR(horse->CurrentSpeed, 0.6f, 1e-4f);

    // Facing away from the jump direction the pull lets go.
    horse->transform().SetEulerAngles(Vec3(0, 180, 0));
    // At z 7 the horse is only 3 units away, well inside the range, so the heading alone must
    // release the pull.
    horse->transform().SetPosition(Vec3(0, 0, 7.0f));
    Frames(5);
    EXPECT_NEAR(horse->CurrentSpeed, 0.8f, 1e-4f);
}

TEST_F(PlayerControllerTest, HeadingPullDrawsTowardTheObstacleItFaces) {
    horse->CurrentSpeed = 1.0f;
    horse->transform().SetPosition(Vec3(1.0f, 0, 0));
    Frames(10);
    EXPECT_NEAR(horse->transform().forward().x, 0.0f, 1e-5f) << "no pull while the sensor sees nothing";

    Face(obstacle, 9.0f);
    Frames(10);
    EXPECT_LT(horse->transform().forward().x, -0.01f) << "turned left toward the centre line";
    // Without speed there is no pull either.
    horse->transform().SetEulerAngles(Vec3(0.0f));
    controller->ExternalBrake();
    // Twenty frames are enough to stop from full speed. The horse is still off the centre line
    // with the obstacle in view, so the missing speed is the only reason for the heading to stay
    // put.
    Frames(20);
    const Vec3 before = horse->transform().forward();
    Frames(5);
    EXPECT_NEAR(horse->transform().forward().x, before.x, 1e-6f);
}

TEST_F(PlayerControllerTest, JumpRequestWithoutAnObstacleIsLost) {
    horse->CurrentSpeed = 1.0f;
    Frames(2);
    // The request lasts for one step: that frame clears uiJump even though no jump was possible,
    // so facing an obstacle later does not set it off.
    controller->ExternalJump(true);
    Frames(1);
    EXPECT_TRUE(animator->IsLanded);
    EXPECT_FALSE(controller->uiJump);
    Face(obstacle, 3.0f);
    Frames(3);
    EXPECT_TRUE(animator->IsLanded) << "the old press is not remembered";
    EXPECT_FALSE(runtime->IsTriggerSet("Jump"));
    EXPECT_FALSE(animator->IsInJumpAnimation());
}

TEST_F(PlayerControllerTest, NoJumpWhileStanding) {
    controller->ExternalBrake();
    Face(obstacle, 3.0f);
    Frames(2);
    // The jump is refused by the animator's Speed parameter, so it must already be at or below the
    // limit before the request is made.
    ASSERT_LE(runtime->GetFloat("Speed"), HorseAnimator::kMinJumpSpeed);
    controller->ExternalJump(true);
    Frames(1);
    EXPECT_TRUE(animator->IsLanded);
    EXPECT_FALSE(runtime->IsTriggerSet("Jump"));
    Frames(2);
    EXPECT_FALSE(animator->IsInJumpAnimation());
}

TEST_F(PlayerControllerTest, ClosestTakeOffPlaysFasterAndShortensTheEasers) {
    JumpAnimationData& k = obstacle->jumpData.jumpAnimationData;
    // Resets the obstacle's own data through the reference, so the jump below runs on the default
    // timings; the index must come out as JumpType.
    k = JumpAnimationData{};
    k.JumpAnimationIndex = 2;
    horse->CurrentSpeed = 1.0f;
    Frames(2);
    Face(obstacle, 2.0f);
    sensor->JumpPointNormalized = 1.0f; // the closest good point
    controller->ExternalJump(true);
    Frames(1);

    EXPECT_TRUE(horse->JumpStartedLastStep());
    EXPECT_FALSE(animator->IsLanded);
    EXPECT_FLOAT_EQ(runtime->GetFloat("JumpAnimationSpeed"), 1.2f);
    EXPECT_EQ(runtime->GetInt("JumpType"), 2);
    // The clip plays 1.2 times as fast, so the times tied to it are divided by 1.2 to keep the
    // speed changes in step with the animation.
    const float s = 1.2f;
    EXPECT_FLOAT_EQ(horse->preJumpSpeedEaser.AnimationDuration(), k.timeToPreJumpSpeed / s);
    EXPECT_FLOAT_EQ(horse->preJumpSpeedEaser.Delay(), 0.0f);
    EXPECT_FLOAT_EQ(horse->jumpSpeedEaser.AnimationDuration(), k.timeToJumpSpeed / s);
    EXPECT_FLOAT_EQ(horse->jumpSpeedEaser.Delay(), k.jumpTimeOffset / s);
    EXPECT_FLOAT_EQ(horse->landJumpSpeedEaser.AnimationDuration(), k.timeToLandJumpSpeed / s);
    EXPECT_FLOAT_EQ(horse->landJumpSpeedEaser.Delay(), k.landJumpTimeOffset / s);
    EXPECT_FLOAT_EQ(horse->jumpEndSpeedEaser.AnimationDuration(), horse->jumpEndSpeedTime) << "not scaled";
    // The final easer starts when the landing easer ends, so its delay is the landing offset plus
    // the landing duration, both scaled.
    EXPECT_NEAR(horse->jumpEndSpeedEaser.Delay(), k.landJumpTimeOffset / s + k.timeToLandJumpSpeed / s,
                1e-6f);

    // The airborne state starts the landing timer (0.6 s here); the jump speeds follow the easers.
    EXPECT_TRUE(animator->IsInJumpAnimation());
    // With the take-off frame this makes 20 frames or 0.4 seconds, before the 0.6 second landing;
    // 13 more reach 0.66 seconds, just past it.
    Frames(19);
    EXPECT_FLOAT_EQ(horse->CurrentSpeed, k.jumpSpeed) << "in the air, before the landing easer";
    EXPECT_FALSE(animator->IsLanded);
    Frames(13);
    EXPECT_TRUE(animator->IsLanded);
    EXPECT_FLOAT_EQ(runtime->GetFloat("JumpAnimationSpeed"), 1.0f);
    Frames(30);
    EXPECT_FALSE(animator->IsInJumpAnimation());
    EXPECT_NEAR(horse->CurrentSpeed, 1.0f, 0.2f) << "back to running";
}

TEST_F(PlayerControllerTest, FarthestTakeOffPlaysAtNormalSpeed) {
    horse->CurrentSpeed = 1.0f;
    Frames(2);
    Face(obstacle, 4.0f);
    sensor->JumpPointNormalized = 0.0f;
    controller->ExternalJump(true);
    Frames(1);
    EXPECT_FLOAT_EQ(runtime->GetFloat("JumpAnimationSpeed"), 1.0f);
    // At speed 1.0 the offset is used undivided.
    EXPECT_FLOAT_EQ(horse->jumpSpeedEaser.Delay(), obstacle->jumpData.jumpAnimationData.jumpTimeOffset);
}

TEST_F(PlayerControllerTest, OverrideReplacesTheRider) {
    horse->CurrentSpeed = 1.0f;
    // A first argument of -1 brakes, and wins over the controller's request to move. That request
    // still stands, so the horse speeds up in the first frame after the override ends.
    horse->SetControlOverride(-1.0f, 0.0f, false);
    controller->ExternalMove();
    Frames(13);
    EXPECT_EQ(horse->CurrentSpeed, 0.0f);
    horse->DisableControlOverride();
    Frames(1);
    EXPECT_GT(horse->CurrentSpeed, 0.0f);
}

TEST_F(PlayerControllerTest, FrictionWallsSlowOnlyOnTheGround) {
    horse->FrictionWalls = 1u << 9;
    // The curve is read at the dot product of heading and wall normal. Head-on that is -1, which
    // gives 0.25; at 0, sliding along the wall, it gives 1 and costs no speed.
    horse->CollisionDeceleration = AuthoredCurve(engine::Curve::Linear(-1.0f, 0.25f, 0.0f, 1.0f));
    horse->CurrentSpeed = 1.0f;
    horse->OnMoverHit(9, Vec3(0, 0, -1)); // head-on
    EXPECT_FLOAT_EQ(horse->CurrentSpeed, 0.25f);
    horse->OnMoverHit(3, Vec3(0, 0, -1));
    EXPECT_FLOAT_EQ(horse->CurrentSpeed, 0.25f) << "not a friction layer";
    horse->isInJumpAnimation = true;
    horse->OnMoverHit(9, Vec3(0, 0, -1));
    EXPECT_FLOAT_EQ(horse->CurrentSpeed, 0.25f) << "no friction in a jump";
}

TEST_F(PlayerControllerTest, ALostHorseTurnsBackTowardTheNextObstacleByItself) {
    horse->FrictionWalls = 1u << 9;
    horse->TurningSpeed = 90.0f;
    // Past the obstacle (at z 10, jumped along +z), running away from it into the arena's edge.
    horse->transform().SetPosition(Vec3(3.0f, 0, 30.0f));
    horse->CurrentSpeed = 1.0f;
    Frames(1);
    EXPECT_FALSE(horse->FindingWay()) << "running free is not being lost";
    // Being lost takes a hit on a friction layer as well as a wrong heading, since the same run
    // without a hit did not count.
    horse->OnMoverHit(9, Vec3(0, 0, -1));
    EXPECT_TRUE(horse->FindingWay());
    Frames(150);
    const Vec3 f = horse->transform().forward();
    // Below -0.5 the heading is within 60 degrees of -z, which points back to the obstacle.
    EXPECT_LT(f.z, -0.5f) << "turned round toward the obstacle's approach side";

    // The rider steering takes over at once.
    controller->SetAcceleration(Vec3(0.3f, 0, 0));
    Frames(1);
    EXPECT_FALSE(horse->FindingWay());
    controller->ClearAcceleration();
}

TEST_F(PlayerControllerTest, AHorseStandingStillWithoutBrakeLooksForTheWay) {
    horse->transform().SetPosition(Vec3(0, 0, 30.0f));
    horse->TurnAmountDecelarationRelation = AuthoredCurve(engine::Curve::Constant(0.0f)); // cannot run
    // The zero curve caps the speed at 0 without any brake. The wait must be longer than these 0.1
    // seconds and end within the 0.9 seconds reached after the next 40 frames.
    Frames(5);
    EXPECT_FALSE(horse->FindingWay());
    Frames(40);
    EXPECT_TRUE(horse->FindingWay()) << "stood longer than standStillFindWay";
}

TEST(HorseMotion, WayBackTurnLinesUpOnTheApproach) {
    struct Case {
        Vec3 position, forward;
        float low, high;
        const char* what;
    };
    // Obstacle at the origin jumped along +z: its approach is on the -z side.
    const Case cases[] = {
        {Vec3(0, 0, -20), Vec3(0, 0, 1), -0.01f, 0.01f, "on the axis, straight at it"},
        {Vec3(0, 0, 20), Vec3(0, 0, 1), -1.0f, 1.0f, "past it, heading away: a full turn"},
        {Vec3(10, 0, -20), Vec3(0, 0, 1), -1.0f, -0.2f, "off to one side: turns toward the axis"},
        {Vec3(-10, 0, -20), Vec3(0, 0, 1), 0.2f, 1.0f, "off to the other side"},
    };
    for (const Case& c : cases) {
        // A positive turn leads toward +x, a negative one toward -x, and 1 is the full rate.
        const float turn = HorseMotion::WayBackTurn(c.position, c.forward, Vec3(0.0f), Vec3(0, 0, 1));
        EXPECT_GE(turn, c.low) << c.what;
        EXPECT_LE(turn, c.high) << c.what;
    }
    // Directly past the obstacle either side is as good, so the table accepts both signs and only
    // the size is pinned here.
    EXPECT_FLOAT_EQ(
        std::fabs(HorseMotion::WayBackTurn(Vec3(0, 0, 20), Vec3(0, 0, 1), Vec3(0.0f), Vec3(0, 0, 1))), 1.0f);
    EXPECT_EQ(HorseMotion::WayBackTurn(Vec3(0, 0, -8), Vec3(0, 0, 0), Vec3(0.0f), Vec3(0, 0, 1)), 0.0f)
        << "no heading, no turn";
}

TEST_F(PlayerControllerTest, IndicatorFollowsTheApproach) {
    JumpIndicator& indicator = world.CreateObject("Indicator").AddComponent<JumpIndicator>();
    horse->CurrentSpeed = 1.0f;
    horse->transform().SetPosition(Vec3(0, 0, 7));
    Face(obstacle, 3.0f);
    Frames(1);
    EXPECT_FALSE(indicator.fading);
    // Nothing here sets the value by hand; the horse's own frame passes it to the indicator.
    EXPECT_NEAR(JumpIndicator::Value(), 1.0f - 1.0f / 6.0f, 1e-5f);

    Face(nullptr, 0.0f);
    Frames(1);
    EXPECT_TRUE(indicator.fading) << "nothing faced: fade out";
}

TEST(PlayerCollisionBehaviourTest, ForceSplitsOverContactPoints) {
    engine::World world;
    PlayerCollisionBehaviour& push = world.CreateObject("Body").AddComponent<PlayerCollisionBehaviour>();
    push.multiplier = 2.0f;
    push.minForce = 1.0f;
    // Speed, raised to minForce if lower, times the multiplier, shared by the points: 3 * 2 / 2 =
    // 3. In the next check 0.2 is raised to 1, giving 2.
    EXPECT_EQ(push.ForcePerPoint(Vec3(0, 0, 1), 3.0f, 2), Vec3(0, 0, 3.0f));
    EXPECT_EQ(push.ForcePerPoint(Vec3(0, 0, 1), 0.2f, 1), Vec3(0, 0, 2.0f)) << "a slow horse still pushes";
    EXPECT_EQ(push.ForcePerPoint(Vec3(0, 0, 1), 3.0f, 0), Vec3(0.0f)) << "no points, no division";
}
