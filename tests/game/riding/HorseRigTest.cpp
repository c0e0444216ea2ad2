// The authored ridden horse on real physics and animation: a flat arena with one vertical whose
// bar rests loose on two supports. A take-off inside the jump window clears the bar; one too
// early or too late knocks it down.
#include "engine/animation/AnimationStage.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ContentBuilder.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/Resources.h"
#include "game/RecordingServices.h"
#include "game/cameras/PlayerCamera.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/HorseAnimator.h"
#include "game/riding/horse/HorseFootEffects.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/horse/ObstacleLookAhead.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/obstacles/RidingSetup.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

using engine::Vec3;

namespace {

// Collision layers given to the test's own ground, fence and jump volumes.
constexpr int kGround = 31;
constexpr int kFence = 30;
constexpr int kJumpVolume = 20;
// Height of a bar's top face in metres. Bars, supports and the knocked-down check are all placed
// from it, so changing it moves them together.
constexpr float kBarTop = 1.05f;

// Builds the arena by hand and loads only the horse and camera from templates. A typical test adds
// obstacles, spawns the horse and then rides it frame by frame. The world owns the objects; the
// pointers here are plain references, which TearDownScene resets between the rounds of a test.
class HorseRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        engine::RegisterRenderComponents();
        RegisterHorseComponents();
        RegisterRidingComponents();
        engine::InstallEngineStages(world);
        templates = std::make_unique<engine::TemplateLibrary>(
            world, [](std::string_view path) { return engine::Resources::LoadText(path); });

        engine::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(kGround);
        // A box 1 high centred at -0.5 puts the ground's surface at exactly y = 0.
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(200, 1, 200));

        // The manager's list is filled directly by the Add functions, in the order they are
        // called, so nextObstacleIndex counts in that order without a course being built.
        manager = &world.CreateObject("Course").AddComponent<ObstacleCourseManager>();
    }

    // A vertical at z = `at`: a jump volume 0.5 deep centred on the bar plane, one loose bar with
    // its top at 1.05 m resting on two supports.
    Obstacle& AddVertical(float at) {
        engine::GameObject& root = world.CreateObject("Vertical");
        root.transform().SetPosition(Vec3(0, 0, at));
        engine::GameObject& volume = world.CreateObject("JumpVolume", &root.transform());
        volume.SetLayer(kJumpVolume);
        auto& trigger = volume.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        // The volume reaches from y = 0 to 2 and, at 0.5 deep, begins 0.25 before the bar plane.
        // That front face is what the sensor measures to, so take-off distances are counted from
        // there and not from the bar.
        trigger.SetSize(Vec3(3.0f, 2.0f, 0.5f));
        trigger.SetCenter(Vec3(0, 1.0f, 0));
        for (float x : {-1.3f, 1.3f}) {
            engine::GameObject& support = world.CreateObject("Support", &root.transform());
            support.SetLayer(Obstacle::obstacleBarLayer);
            // The support's centre is at 1.05 - 0.1 - 0.0125 = 0.9375, so its top face is at 0.95.
            // The bar is 0.1 thick and centred at 1.0, so its underside is at 0.95 too and it
            // rests without a gap or an overlap.
            support.transform().SetLocalPosition(Vec3(x, kBarTop - 0.1f - 0.0125f, 0));
            support.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.075f, 0.025f, 0.075f));
        }
        engine::GameObject& bar = world.CreateObject("Bar", &root.transform());
        bar.SetLayer(Obstacle::obstacleBarLayer);
        bar.transform().SetLocalPosition(Vec3(0, kBarTop - 0.05f, 0));
        bar.AddComponent<engine::BoxCollider>().SetSize(Vec3(2.8f, 0.1f, 0.1f));
        // The bar has a rigid body and is not fastened to the supports, so a touch from the horse
        // can push it off. The supports have colliders only and stay where they are.
        auto& body = bar.AddComponent<engine::Rigidbody>();
        body.SetMass(1.0f);
        body.SetDrag(0.05f);
        body.SetAngularDrag(0.05f);
        bars.push_back(&bar);

        Obstacle& obstacle = root.AddComponent<Obstacle>();
        obstacle.jumpData = RecommendedVertical();
        manager->obstacles.push_back(&obstacle);
        return obstacle;
    }

    // An oxer at z = `at`: two rails `spread` apart around it, the jump volume reaching 0.25 m past
    // each rail.
    Obstacle& AddOxer(float at, float spread) {
        engine::GameObject& root = world.CreateObject("Oxer");
        root.transform().SetPosition(Vec3(0, 0, at));
        engine::GameObject& volume = world.CreateObject("JumpVolume", &root.transform());
        volume.SetLayer(kJumpVolume);
        auto& trigger = volume.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        // With rails 1 apart the volume is 1.5 deep and begins 0.25 before the first rail, the
        // same lead as at a vertical, so the sensor's distances mean the same for both kinds.
        trigger.SetSize(Vec3(3.0f, 2.0f, spread + 0.5f));
        trigger.SetCenter(Vec3(0, 1.0f, 0));
        // The nearer rail is made first, so for a horse riding towards +z bars[0] is the first
        // rail it meets and bars[1] the second.
        for (float z : {-0.5f * spread, 0.5f * spread}) {
            for (float x : {-1.3f, 1.3f}) {
                engine::GameObject& support = world.CreateObject("Support", &root.transform());
                support.SetLayer(Obstacle::obstacleBarLayer);
                support.transform().SetLocalPosition(Vec3(x, kBarTop - 0.1f - 0.0125f, z));
                support.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.075f, 0.025f, 0.075f));
            }
            engine::GameObject& bar = world.CreateObject("Bar", &root.transform());
            bar.SetLayer(Obstacle::obstacleBarLayer);
            bar.transform().SetLocalPosition(Vec3(0, kBarTop - 0.05f, z));
            bar.AddComponent<engine::BoxCollider>().SetSize(Vec3(2.8f, 0.1f, 0.1f));
            auto& body = bar.AddComponent<engine::Rigidbody>();
            body.SetMass(1.0f);
            bars.push_back(&bar);
        }
        Obstacle& obstacle = root.AddComponent<Obstacle>();
        obstacle.jumpData = RecommendedOxer();
        manager->obstacles.push_back(&obstacle);
        return obstacle;
    }

    // The window is 1.6 wide, from 1.45 to 3.05 before the jump volume. The tests work out their
    // take-off points from these values, so changing the window moves the rides with it.
    static JumpData RecommendedVertical() {
        JumpData j;
        j.closestJumpDistance = 1.45f;
        j.furthestJumpDistance = 3.05f;
        j.preJumpAutoSpeed = 0.8f;
        j.closestJumpAnimationCompensation = 0.2f;
        JumpAnimationData& k = j.jumpAnimationData;
        k.JumpAnimationIndex = 0;
        k.preJumpSpeed = 0.8f;
        k.timeToPreJumpSpeed = 0.1f;
        k.jumpSpeed = 0.8f;
        k.jumpTimeOffset = 0.1f;
        k.timeToJumpSpeed = 0.1f;
        k.landJumpSpeed = 0.75f;
        k.landJumpTimeOffset = 0.75f;
        k.timeToLandJumpSpeed = 0.2f;
        return j;
    }

    // An oxer with rails 1 m apart, jumped with the wide jump.
    static JumpData RecommendedOxer() {
        // Starts from the vertical's values, then changes the window, the animation index and the
        // landing time; the speeds stay as they are there.
        JumpData j = RecommendedVertical();
        j.closestJumpDistance = 1.6f;
        j.furthestJumpDistance = 3.5f;
        j.jumpAnimationData.JumpAnimationIndex = 1;
        j.jumpAnimationData.landJumpTimeOffset = 1.05f;
        return j;
    }

    // Spawns the horse with its own Controller on a separate object and stores both, so that the
    // riding helper can use them. Call TearDownScene before a second spawn, or the first horse
    // stays in the world and the stored pointers no longer lead to it.
    PlayerController& SpawnHorse() {
        engine::GameObject* original = templates->Get("horse/RidingHorse");
        EXPECT_NE(original, nullptr);
        engine::GameObject& rig = engine::Instantiate(*original);
        horse = rig.GetComponent<PlayerController>();
        input = &world.CreateObject("RidingScreen").AddComponent<Controller>();
        horse->Initialize(input, nullptr);
        return *horse;
    }

    // Rides straight on and presses jump once the sensor reads `takeOff` or less.
    void RideAndJumpAt(float takeOff, float seconds) {
        // The press is given at most once per call and before the frame runs, so that same frame
        // can act on it. A takeOff of zero or less means riding without a jump, and the tests pass
        // -1 for that.
        bool pressed = false;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            const ObstacleLookAhead* sensor = horse->ObstacleSensor();
            if (!pressed && takeOff > 0.0f && sensor->FacingObstacle &&
                sensor->FacingObstacleDistance <= takeOff) {
                input->ExternalJump(true);
                pressed = true;
                // The sensor is read once per frame while the horse moves on, so the press usually
                // comes slightly below the requested distance. The real value is kept for the
                // failure messages, and it stays at -1 if no press happened.
                pressedAt = sensor->FacingObstacleDistance;
            }
            world.RunFrame(0.02f);
        }
    }

    // Removes the horse and the obstacles of the previous round.
    void TearDownScene() {
        // The loops call this before their first round as well, when nothing has been spawned yet,
        // so each pointer is checked first. Obstacles are destroyed while the list still names
        // them, and the list is cleared afterwards.
        if (horse) world.DestroyImmediate(horse->gameObject());
        if (input) world.DestroyImmediate(input->gameObject());
        for (const auto& o : manager->obstacles)
            if (Obstacle* obstacle = o.get()) world.DestroyImmediate(obstacle->gameObject());
        manager->obstacles.clear();
        // The manager itself survives between rounds, so its progress has to be put back;
        // otherwise the new obstacle at index 0 would not be the next one.
        manager->nextObstacleIndex = 0;
        bars.clear();
        horse = nullptr;
        input = nullptr;
        pressedAt = -1.0f;
        world.RunFrame(0.02f);
    }

    // The position is the bar's centre, which rests at 1.0. The limit is 1.05 - 0.3 = 0.75, so
    // small shifts on the supports do not count and a real drop of more than 0.25 does. Only the
    // first bar is looked at, and there must be one.
    bool BarDown() const { return bars[0]->transform().position().y < kBarTop - 0.3f; }

    engine::World world;
    std::unique_ptr<engine::TemplateLibrary> templates;
    ObstacleCourseManager* manager = nullptr;
    std::vector<engine::GameObject*> bars;
    PlayerController* horse = nullptr;
    Controller* input = nullptr;
    float pressedAt = -1.0f;
};

} // namespace

// Checks that the template gives the parts the other tests rely on. The capture is opened first so
// that errors during loading are counted.
TEST_F(HorseRigTest, TemplateIsComplete) {
    engine::LogCapture log;
    PlayerController& rig = SpawnHorse();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_NE(rig.HAnimator(), nullptr);
    ASSERT_NE(rig.ObstacleSensor(), nullptr);
    EXPECT_EQ(rig.feet.size(), 4u);
    for (const auto& foot : rig.feet)
        EXPECT_TRUE(foot && foot->initialized());
    EXPECT_NE(rig.HAnimator()->runtime(), nullptr) << "the animator's controller loaded";
    engine::GameObject* body =
        rig.transform().Find("Model/Body") ? &rig.transform().Find("Model/Body")->gameObject() : nullptr;
    ASSERT_NE(body, nullptr);
    // The body's collider must sit on the player's layer; its path within the model is part of
    // what this test fixes.
    EXPECT_EQ(body->layer(), playerCollisionLayer);
}

TEST_F(HorseRigTest, RunsOnTheGroundAndStopsAtAFence) {
    engine::GameObject& fence = world.CreateObject("Fence");
    fence.SetLayer(kFence);
    // The fence is 0.5 deep and centred at 30, so its near face is at 29.75, which is the limit
    // checked at the end.
    fence.transform().SetPosition(Vec3(0, 1, 30));
    fence.AddComponent<engine::BoxCollider>().SetSize(Vec3(20, 2, 0.5f));
    SpawnHorse();
    // Two seconds are enough to reach full speed, 1 on the normalised scale, while the fence is
    // still ahead. The next four bring the horse up against it.
    RideAndJumpAt(-1.0f, 2.0f);
    EXPECT_NEAR(horse->transform().position().y, 0.0f, 0.05f) << "stands on the ground";
    EXPECT_NEAR(horse->CurrentSpeed, 1.0f, 1e-4f);
    EXPECT_GT(horse->transform().position().z, 8.0f);
    RideAndJumpAt(-1.0f, 4.0f);
    EXPECT_LT(horse->transform().position().z, 29.75f) << "the fence stops the mover";
    EXPECT_LT(horse->CurrentSpeed, 0.5f) << "head-on into a friction wall slows the horse";
}

TEST_F(HorseRigTest, SensorFindsTheObstacleAndItsWindow) {
    Obstacle& vertical = AddVertical(12.0f);
    SpawnHorse();
    RideAndJumpAt(-1.0f, 0.2f);
    const ObstacleLookAhead& sensor = *horse->ObstacleSensor();
    EXPECT_EQ(sensor.FacingObstacle.get(), &vertical);
    // From the obstacle at 12, half the volume's depth is taken off, and then the horse's own z.
    // The position is read after the last frame, so the sensor's distance has to match where the
    // horse now stands to within a millimetre.
    const float expected = 12.0f - 0.25f - horse->transform().position().z;
    EXPECT_NEAR(sensor.FacingObstacleDistance, expected, 1e-3f);
    EXPECT_NEAR(sensor.JumpPointNormalized, vertical.jumpData.JumpPointFraction(expected), 1e-3f);
}

// Take-offs near both ends of the window and in its middle, 1.55, 2.25 and 3.05, must all leave
// the bar up. The nearest one is 0.1 above the closest distance because the press comes at or just
// below the value asked for.
TEST_F(HorseRigTest, WellTimedJumpClearsTheBar) {
    const JumpData jump = RecommendedVertical();
    for (float takeOff :
         {jump.closestJumpDistance + 0.1f, 0.5f * (jump.closestJumpDistance + jump.furthestJumpDistance),
          jump.furthestJumpDistance}) {
        SCOPED_TRACE(takeOff);
        TearDownScene();
        AddVertical(15.0f);
        SpawnHorse();
        RideAndJumpAt(takeOff, 5.0f);
        // Shows that a press really happened, so that a bar left standing is not the result of a
        // ride without a jump.
        EXPECT_GT(pressedAt, 0.0f);
        // The bar is at 15, so passing 20 means the horse came down and kept running instead of
        // stopping at the obstacle.
        EXPECT_GT(horse->transform().position().z, 20.0f) << "landed and ran on";
        EXPECT_FALSE(BarDown()) << "taken off at " << pressedAt;
        EXPECT_TRUE(horse->HAnimator()->IsLanded);
    }
}

TEST_F(HorseRigTest, EarlyLateOrNoJumpKnocksTheBar) {
    const JumpData jump = RecommendedVertical();
    const float width = jump.furthestJumpDistance - jump.closestJumpDistance;
    // The window is 1.6 wide, so the early press is 0.6 times that, 0.96, before it, at 4.01; the
    // floor of 0.6 would matter only for a narrower window. The late press is at 1.45 times 0.35,
    // about 0.51, and -1 rides through without jumping.
    for (float takeOff : {jump.furthestJumpDistance + std::max(0.6f * width, 0.6f),
                          jump.closestJumpDistance * 0.35f, -1.0f}) {
        SCOPED_TRACE(takeOff);
        TearDownScene();
        AddVertical(15.0f);
        SpawnHorse();
        RideAndJumpAt(takeOff, 5.0f);
        EXPECT_TRUE(BarDown()) << "taken off at " << pressedAt;
    }
}

// The points inside the window are 1.6, 2.55 and 3.5, and those outside it are 4.7 and 0.56.
// Either rail falling counts as a fault, so the second bar is checked next to BarDown, which sees
// only the first.
TEST_F(HorseRigTest, WideJumpClearsAnOxerOnlyWhenWellTimed) {
    const JumpData jump = RecommendedOxer();
    struct Case {
        float takeOff;
        bool clears;
    } cases[] = {{jump.closestJumpDistance, true},
                 {0.5f * (jump.closestJumpDistance + jump.furthestJumpDistance), true},
                 {jump.furthestJumpDistance, true},
                 {jump.furthestJumpDistance + 1.2f, false},
                 {jump.closestJumpDistance * 0.35f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takeOff);
        TearDownScene();
        AddOxer(15.0f, 1.0f);
        SpawnHorse();
        RideAndJumpAt(c.takeOff, 5.0f);
        const bool anyDown = BarDown() || bars[1]->transform().position().y < kBarTop - 0.3f;
        EXPECT_EQ(!anyDown, c.clears) << "taken off at " << pressedAt;
    }
}

TEST_F(HorseRigTest, HoofEventsOfOneFootAreThinnedOut) {
    // The recording player is installed before the horse is spawned, so the hoof sounds of this
    // horse go to it and can be counted.
    auto sounds = InstallFake<ISoundPlayer, RecordingSoundPlayer>(world);
    PlayerController& rig = SpawnHorse();
    rig.SetEnabled(false); // standing: the clips send no hoof events of their own
    HorseAnimator& animator = *rig.HAnimator();
    HorseFootEffects* front = rig.feet[0].get();
    ASSERT_NE(front, nullptr);
    animator.OnAnimationEvent("FootHit", 0);
    world.RunFrame(0.2f);
    // Limiting works per foot: this repeat for foot 0 is ignored, while foot 1 is heard at the
    // same moment. An unknown event name changes nothing.
    animator.OnAnimationEvent("FootHit", 0); // 0.2 s later: dropped
    animator.OnAnimationEvent("FootHit", 1); // another foot
    animator.OnAnimationEvent("Unknown", 0);
    EXPECT_EQ(front->hitCount, 1);
    EXPECT_EQ(front->emittedParticles, 15);
    EXPECT_EQ(rig.feet[1]->hitCount, 1);
    // By now 0.6 s have passed since the counted hit of foot 0, so the next one is accepted. That
    // makes two hits for foot 0 and one for foot 1, hence three sounds.
    world.RunFrame(0.4f);
    animator.OnAnimationEvent("FootHit", 0);
    EXPECT_EQ(front->hitCount, 2);
    EXPECT_EQ(sounds->CountClip("hoof"), 3);
}

// Follows the end of a course through its stages: the horse brakes to a stop, the end pose and
// camera swing run, and only then does the flag clear. A standing horse alone is not the end,
// which is why the flag is checked again after the speed has reached 0.
TEST_F(HorseRigTest, CourseEndWaitsForTheStopAndTheCameraAnimation) {
    engine::GameObject* rigTemplate = templates->Get("cameras/RidingCameraRig");
    ASSERT_NE(rigTemplate, nullptr);
    engine::Instantiate(*rigTemplate);
    PlayerController& rig = SpawnHorse();
    RideAndJumpAt(-1.0f, 1.0f);
    // The override holds the brake for the rest of the test, since the riding helper itself gives
    // no move input.
    rig.SetControlOverride(-1.0f, 0.0f, false);
    rig.RunCourseEndAnimation();
    EXPECT_TRUE(rig.IsAnimatingCourseEnd);
    RideAndJumpAt(-1.0f, 0.5f);
    EXPECT_TRUE(rig.IsAnimatingCourseEnd) << "still stopping, then the camera swings out";
    EXPECT_EQ(rig.CurrentSpeed, 0.0f);
    RideAndJumpAt(-1.0f, 1.0f);
    EXPECT_TRUE(rig.IsAnimatingCourseEnd);
    // During a blend the end pose is still the next state and not yet the current one, so either
    // is accepted.
    EXPECT_TRUE(rig.HAnimator()->runtime()->GetCurrentStateInfo().IsName("CourseEndIdle") ||
                rig.HAnimator()->runtime()->GetNextStateInfo().IsName("CourseEndIdle"));
    RideAndJumpAt(-1.0f, 3.0f);
    EXPECT_FALSE(rig.IsAnimatingCourseEnd);
}

TEST_F(HorseRigTest, RidingCameraFollowsWithoutPassingThroughScenery) {
    engine::GameObject* rigTemplate = templates->Get("cameras/RidingCameraRig");
    ASSERT_NE(rigTemplate, nullptr);
    PlayerCamera& camera = *engine::Instantiate(*rigTemplate).GetComponent<PlayerCamera>();
    // A wall across the arena 2.5 m behind the horse's start.
    engine::GameObject& wall = world.CreateObject("Wall");
    // At 0.5 deep and centred at -2.5, the wall's face towards the horse is at -2.25. The camera's
    // full distance of 4.5 would put it beyond the wall.
    wall.transform().SetPosition(Vec3(0, 2, -2.5f));
    wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(20, 4, 0.5f));
    PlayerController& rig = SpawnHorse();
    camera.UpdateFromController(false, false, 0, 0, 0, false);
    camera.SetControlOptions(rig.CamOptions.get(), nullptr);
    input->ExternalBrake(); // stand still first
    float farthestBack = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.RunFrame(0.02f);
        // The smallest z over all thirty frames is kept, so even one frame with the camera inside
        // the wall fails the test.
        farthestBack = std::min(farthestBack, camera.transform().position().z);
    }
    EXPECT_TRUE(camera.isColliding);
    EXPECT_GT(farthestBack, -2.25f) << "never behind the wall's front face";
    EXPECT_GT(camera.transform().position().y, 1.6f) << "still looks down on the horse";

    // Running away from the wall, the camera follows at its full distance once the view is free.
    input->EndExternalMove();
    RideAndJumpAt(-1.0f, 3.0f);
    EXPECT_FALSE(camera.isColliding);
    // The camera's distance is measured from a point 1.6 above the horse's position, not from its
    // feet.
    const Vec3 lookAt = rig.transform().position() + Vec3(0, 1.6f, 0);
    EXPECT_NEAR(glm::length(camera.transform().position() - lookAt), 4.5f, 0.1f);
    EXPECT_LT(camera.transform().position().z, lookAt.z) << "behind the horse";
}

TEST_F(HorseRigTest, GuideArrowPointsAtTheNextObstacleAndHidesAfterTheLast) {
    Obstacle& vertical = AddVertical(12.0f);
    // Moved aside after being built. The jump volume is 3 wide, so it now spans x from 4.5 to 7.5
    // and a horse looking straight ahead misses it, while it is still the next obstacle.
    vertical.transform().SetPosition(Vec3(6.0f, 0.0f, 12.0f));
    PlayerController& rig = SpawnHorse();
    rig.SetControlOverride(-1.0f, 0.0f, false); // stay put
    world.RunFrame(0.02f);
    engine::Transform* arrow = rig.transform().Find("GuideArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    // The expected direction is level and starts at the arrow's own z, so the arrow turns towards
    // the obstacle without tilting. Both vectors have length 1, so a dot product of 1 means they
    // agree.
    const Vec3 expected = engine::Normalize(Vec3(6.0f, 0.0f, 12.0f - arrow->position().z));
    EXPECT_NEAR(glm::dot(arrow->forward(), expected), 1.0f, 1e-4f);
    EXPECT_EQ(rig.ObstacleSensor()->FacingObstacle.get(), nullptr) << "off to the side: not faced";

    // With one obstacle in the list, index 1 is one past the end, the same state a finished course
    // leaves behind.
    manager->nextObstacleIndex = 1; // the run is over
    world.RunFrame(0.02f);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}
