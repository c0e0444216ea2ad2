/*
 * Checks how PlayerCamera takes a CameraOptions component, follows its target, keeps clear of
 * scenery and moves from one view to the next, along with the repair of bad options and the
 * CameraAnimation that swings a view. The tests hand options over with SetControlOptions or let a
 * game state event do it, then run world frames and compare the camera's transform. A camera
 * without usable options does not move, so the options must be handed over before a frame can show
 * any following. Physics is replaced by cast functions passed to SetCasts, and errors and repairs
 * are read from a log capture.
 */
#include "game/cameras/PlayerCamera.h"
#include "game/cameras/CameraAnimation.h"
#include "game/core/GameStateEvents.h"
#include "game/core/services/IScreens.h"
#include "game/session/Game.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

#include "game/RecordingServices.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Vec3;

namespace {

// Compares axis by axis, so a failure names the axis that is off.
void ExpectVecNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A horse at height 1 carries the options on a child object, and the camera sits on a rig of its
// own. SetUp leaves the camera without options, so that each test can place the target, the casts
// and the camera before it hands them over.
class PlayerCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = &world.CreateObject("Horse");
        target->transform().SetPosition(Vec3(0, 1, 0));
        anchor = &world.CreateObject("RiderView", &target->transform());
        options = &anchor->AddComponent<CameraOptions>();
        CamOptions& o = options->CamOptions;
        o.Target = target;
        o.RotationTarget = target;
        o.ParentTarget = target;
        o.MinDistance = 1.0f;
        o.MaxDistance = 2.2f;
        o.FollowRotationX = false;
        // The curve gives the smoothing time for the angle still to turn, 0 to 180 degrees. With 0
        // everywhere the camera reaches the target's heading within one frame, which lets tests
        // expect exact positions.
        o.CameraAnimationCurve = AuthoredCurve(engine::Curve::Linear(0.0f, 0.0f, 180.0f, 0.0f));
        o.FieldOfViewCurve = AuthoredCurve(engine::Curve::Constant(60.0f));
        camera = &world.CreateObject("CameraRig").AddComponent<PlayerCamera>();
        // Equal to MaxDistance, so with a clear view the camera ends 2.2 behind the horse.
        camera->wishedDistance = 2.2f;
    }

    engine::World world;
    engine::GameObject* target = nullptr;
    engine::GameObject* anchor = nullptr;
    CameraOptions* options = nullptr;
    PlayerCamera* camera = nullptr;
};

} // namespace

// The angle is first brought near the range by whole turns and then limited. 350 in -45 to 90
// reads as -10 and is kept; 1e9 is 280 past a whole number of turns, that is -80, and so meets the
// lower limit 0. With the limits swapped, as in 90 to -90, the minimum wins.
TEST(PlayerCameraClampAngle, Table) {
    struct Case {
        float a, min, max, expected;
    } cases[] = {
        {100.0f, -45.0f, 90.0f, 90.0f}, {-100.0f, -45.0f, 90.0f, -45.0f}, {30.0f, -45.0f, 90.0f, 30.0f},
        {400.0f, 0.0f, 90.0f, 40.0f},   {-350.0f, 0.0f, 90.0f, 10.0f},    {350.0f, -45.0f, 90.0f, -10.0f},
        {10.0f, 90.0f, -90.0f, 90.0f},  {1e9f, 0.0f, 90.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PlayerCamera::ClampAngle(c.a, c.min, c.max), c.expected, 1e-3f)
            << c.a << " " << c.min << " " << c.max;
    // Infinity stays infinite however many turns are taken off, so it needs an answer of its own:
    // the lower limit.
    EXPECT_EQ(PlayerCamera::ClampAngle(std::numeric_limits<float>::infinity(), -45.0f, 90.0f), -45.0f)
        << "an infinite angle ends (no endless loop)";
}

TEST_F(PlayerCameraTest, MissingTargetSwitchesOffUntilValidOptionsCome) {
    engine::LogCapture log;
    engine::GameObject& broken = world.CreateObject("Broken");
    CameraOptions& bad = broken.AddComponent<CameraOptions>();
    // Options without a target are refused: two errors are logged and the component switches
    // itself off. It has to be switched on again by the next valid options, since no frame would
    // reach a disabled camera.
    camera->SetControlOptions(&bad, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OrbitalTarget is null"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Failed to initialize camera with provided CameraOptions, options are either null or "
                     "there is an error in the settings"));
    EXPECT_FALSE(camera->enabled());

    camera->SetControlOptions(options, nullptr);
    EXPECT_TRUE(camera->enabled());
    // The camera holds the address of the component's own settings, not a copy. A change to the
    // options is therefore seen by the camera, and the options must live as long as the camera
    // uses them.
    EXPECT_EQ(camera->CamSettings(), &options->CamOptions);
}

TEST_F(PlayerCameraTest, OptionCheckRepairsAndReports) {
    engine::LogCapture log;
    CamOptions& o = options->CamOptions;
    o.RotationTarget = nullptr;
    // Bigger than the MaxDistance of 2.2, so the check brings it down to 2.2.
    o.MinDistance = 3.0f;
    o.DistanceMoveTime = -1.0f;
    o.CameraAnimationCurve = AuthoredCurve();
    o.FieldOfViewCurve = AuthoredCurve();
    o.OverrideFieldOfView = true;
    // A field of view of 0 cannot be shown, so the check turns the override off instead of making
    // up a value.
    o.OverrideFieldOfViewValue = 0.0f;
    o.FollowBySpeed = true;
    // The flag asks for one check: the next frame runs it and sets the flag back to false, so it
    // has to be raised again for the second pass below.
    options->CheckOptions = true;
    world.RunFrame(0.02f);
    for (const char* line : {"RotationTarget is null, setting value to Target",
                             "MinDistance is bigger than MaxDistance, clamping value to MaxDistance",
                             "DistanceMoveTime is negative, clamping value to 0",
                             "CameraAnimationCurve has no curve, creating default",
                             "FieldOfViewCurve has no curve, creating default",
                             "OverrideFieldOfViewValue is negative or 0, disabling override",
                             "Target Rigidbody is null but FollowBySpeed is turned on, this will not work as "
                             "speed is polled from "
                             "Rigidbody",
                             "Camera settings for RiderView have been corrected, please check your settings"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, line)) << line;
    EXPECT_EQ(o.RotationTarget.get(), target);
    EXPECT_EQ(o.MinDistance, 2.2f);
    EXPECT_EQ(o.DistanceMoveTime, 0.0f);
    // The default curve made for a missing one gives 60 degrees, here asked at an arbitrary point.
    EXPECT_EQ(o.FieldOfViewCurve.Evaluate(5.0f), 60.0f);
    EXPECT_FALSE(o.OverrideFieldOfView);
    EXPECT_FALSE(options->CheckOptions);

    // Cleared so that the line found below can only come from the second check.
    log.Clear();
    options->CheckOptions = true;
    // The horse has no Rigidbody to read a speed from, so a second check with this still on would
    // warn again.
    o.FollowBySpeed = false;
    o.CameraAnimationCurve = AuthoredCurve(engine::Curve::Linear(0.0f, 0.0f, 180.0f, 0.2f));
    o.OverrideFieldOfViewValue = 60.0f;
    world.RunFrame(0.02f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Camera settings for RiderView are set correctly"));
}

TEST_F(PlayerCameraTest, FollowsTheHeadingAtOnceWithAZeroSmoothingCurve) {
    camera->SetControlOptions(options, nullptr);
    target->transform().SetEulerAngles(Vec3(0, 90, 0));
    world.RunFrame(0.02f);
    // DeltaAngle compares round the circle, so 90 and -270 count as the same heading.
    EXPECT_NEAR(engine::DeltaAngle(camera->transform().eulerAngles().y, 90.0f), 0.0f, 1e-2f);
    // Behind the target: the target looks along +x, so the camera stands at -x.
    ExpectVecNear(camera->transform().position(), Vec3(-2.2f, 1.0f, 0.0f), 1e-3f);

    // The target moves on: the camera stays behind it.
    target->transform().SetPosition(Vec3(5, 1, 0));
    world.RunFrame(0.02f);
    // 2.2 behind a target at x = 5 that looks along +x: 5 - 2.2 = 2.8.
    ExpectVecNear(camera->transform().position(), Vec3(2.8f, 1.0f, 0.0f), 1e-3f);
}

// The cast is a fake that reports two hits. The saddle is nearer but hangs below the target, so it
// must be passed over; the wall at 1.5 then decides the distance.
TEST_F(PlayerCameraTest, ObstructionPullsTheCameraInFrontOfTheScenery) {
    engine::GameObject& wall = world.CreateObject("Wall");
    engine::GameObject& saddle = world.CreateObject("Saddle", &target->transform());
    float sweptRadius = 0.0f;
    camera->SetCasts(
        [&](const Vec3& origin, float radius, const Vec3& direction, float maxDistance, uint32_t) {
            sweptRadius = radius;
            // The sweep reaches 0.1 beyond the wished distance of 2.2.
            EXPECT_NEAR(maxDistance, 2.3f, 1e-5f);
            std::vector<CameraCastHit> hits;
            hits.push_back({&saddle, origin + direction * 0.2f, -direction, 0.2f}); // the horse itself
            hits.push_back({&wall, origin + direction * 1.5f, -direction, 1.5f});
            return hits;
        },
        nullptr);
    camera->SetControlOptions(options, nullptr);
    world.RunFrame(0.02f);
    EXPECT_EQ(sweptRadius, 0.3f);
    EXPECT_TRUE(camera->isColliding);
    // possibleDistance is the distance of the hit itself. The camera stands one sweep radius
    // nearer, 1.5 - 0.3 = 1.2, which is what CurrentTargetDistance reports.
    EXPECT_FLOAT_EQ(camera->possibleDistance, 1.5f);
    // Behind a target looking along +z: the hit is at z = -1.5, pushed 0.3 back toward the horse.
    ExpectVecNear(camera->transform().position(), Vec3(0.0f, 1.0f, -1.2f));
    EXPECT_NEAR(camera->CurrentTargetDistance(), 1.2f, 1e-4f);

    // Clear view again: back out to the wished distance.
    camera->SetCasts(
        [](const Vec3&, float, const Vec3&, float, uint32_t) { return std::vector<CameraCastHit>{}; },
        nullptr);
    // The way back out may take several frames, so the test allows 1.2 s before it expects the
    // full distance.
    for (int i = 0; i < 60; ++i)
        world.RunFrame(0.02f);
    EXPECT_FALSE(camera->isColliding);
    ExpectVecNear(camera->transform().position(), Vec3(0.0f, 1.0f, -2.2f), 1e-3f);
}

TEST_F(PlayerCameraTest, TransitionEndsExactlyOnTheEndPoseAndIsNotRestartedBySameOptions) {
    camera->AllowCamSmoothTransition = true;
    camera->CameraTransitionMode = PlayerCamera::TransitionMode::Always;
    // Far from the end pose, so that there is a path to blend along.
    camera->transform().SetPosition(Vec3(10, 5, 10));
    target->transform().SetEulerAngles(Vec3(0, 90, 0));
    camera->SetControlOptions(options, nullptr);
    // The transition starts inside the call, before any frame has run.
    EXPECT_TRUE(camera->AnimatingTargetChange);
    world.RunFrame(0.3f);
    world.RunFrame(0.3f);
    camera->SetControlOptions(options, nullptr); // the same options: nothing restarts
    world.RunFrame(0.3f);
    // 0.9 s have passed in three frames and the blend is still running, although the same options
    // were handed over again at 0.6 s.
    EXPECT_TRUE(camera->AnimatingTargetChange);
    const Vec3 midway = camera->transform().position();
    EXPECT_GT(glm::length(midway - Vec3(10, 5, 10)), 0.1f);
    world.RunFrame(0.9f); // a late frame
    EXPECT_FALSE(camera->AnimatingTargetChange);
    // The late frame brings the total to 1.8 s, beyond the end. Progress has to stop at 1 there,
    // or the camera would overshoot the pose 2.2 behind a target that looks along +x.
    ExpectVecNear(camera->transform().position(), Vec3(-2.2f, 1.0f, 0.0f), 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(camera->transform().eulerAngles().y, 90.0f), 0.0f, 1e-2f);
}

TEST(CameraAnimationTest, TurnsAndSlidesBetweenItsEnds) {
    engine::World world;
    engine::GameObject& a = world.CreateObject("End0");
    engine::GameObject& b = world.CreateObject("End1");
    b.transform().SetPosition(Vec3(10, 0, 0));
    CameraOptions& anchor = world.CreateObject("SelectionView").AddComponent<CameraOptions>();
    CameraAnimation& animation = world.CreateObject("Animation").AddComponent<CameraAnimation>();
    animation.cameraTarget = &anchor;
    animation.end0 = &a;
    animation.end1 = &b;
    // The view turns at this speed in degrees per second, and its place between the ends follows
    // the sine of the rotation plus 90: a sine of -1 is end0, 0 the middle and 1 end1. With the
    // ends at x = 0 and 10 that is x = 5 * (sine + 1).
    animation.rotationSpeed = 90.0f;
    world.RunFrame(0.0f); // started: facing 90, sin(180) puts it half-way
    EXPECT_NEAR(anchor.transform().eulerAngles().y, 90.0f, 1e-3f);
    // Calling Advance directly gives an exact step: 90 degrees per second for 1 s turns the view
    // from 90 to 180.
    animation.Advance(1.0f); // 180: sin(270) = -1, at end0
    EXPECT_NEAR(anchor.transform().position().x, 0.0f, 1e-3f);
    animation.Advance(2.0f); // 360 reads back as 0: sin(90) = 1, at end1
    EXPECT_NEAR(animation.currentRotation, 0.0f, 1e-3f);
    EXPECT_NEAR(anchor.transform().position().x, 10.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, PaddockDropsTheOptionsUntilTheyAreHandedAgain) {
    camera->SetControlOptions(options, nullptr);
    world.RunFrame(0.02f);
    const Vec3 before = camera->transform().position();
    Game::OnStateChance.Raise(GameState::paddock);
    EXPECT_EQ(camera->CamSettings(), nullptr);
    // The horse jumps 19 units and more away, so a camera that still followed it would be seen to
    // move.
    target->transform().SetPosition(Vec3(0, 1, 20));
    world.RunFrame(0.02f);
    EXPECT_EQ(camera->transform().position(), before) << "no options: the camera rests";
    Game::OnStateChance.Raise(GameState::parcours); // no parcours scene here: nothing to show
    // The same options as before are accepted because the paddock state cleared them; while they
    // are in use, handing them over again changes nothing.
    camera->SetControlOptions(options, nullptr);
    EXPECT_EQ(camera->CamSettings(), &options->CamOptions);
}

// The parcours scene lies above the cameras: the camera asks the world's parcours scene for the
// course selection view when the game state turns to `parcours`, and takes that view's target.
TEST_F(PlayerCameraTest, TheParcoursStateTakesTheTargetOfTheWorldsCourseSelectionView) {
    // Stands in for the parcours scene and answers with whatever view the test sets.
    struct SceneWithView : IParcoursScene {
        engine::GameObject* view = nullptr;
        engine::GameObject* CourseSelectionCameraAnimation() const override { return view; }
    };
    auto scene = InstallFake<IParcoursScene, SceneWithView>(world);
    CameraOptions& selection = world.CreateObject("SelectionView").AddComponent<CameraOptions>();
    // A copy with the same valid targets but its own address, so the check on CamSettings can tell
    // the selection view from the fixture's options.
    selection.CamOptions = options->CamOptions;
    engine::GameObject& view = world.CreateObject("CourseSelectionCamera");
    view.AddComponent<CameraAnimation>().cameraTarget = &selection;
    scene->view = &view;
    // A frame without time lets the new components start before the event asks for them.
    world.RunFrame(0.0f);
    GameStateEvents::OnStateChance.Raise(GameState::parcours);
    EXPECT_EQ(camera->CamSettings(), &selection.CamOptions);
    // Game::OnStateChance is the same event.
    camera->SetControlOptions(options, nullptr);
    Game::OnStateChance.Raise(GameState::paddock);
    EXPECT_EQ(camera->CamSettings(), nullptr);
}
