/*
 * Drives CamControl through world frames and compares the pose, field of view and zoom it gives
 * the CamInterface rig and its camera. The fixture builds the rig, the area and two views; the
 * tests then call SetMode, OnDrag, OnZoom or Apply, run frames of a chosen length and read the
 * goal, the current pose or the camera. The mode and the finished event are static members of
 * CamControl, while the goal, speeds and zoom belong to one control. The last test checks
 * MovePosition::Lerp, the blend between two poses, without a world.
 */
#include "game/cameras/CamControl.h"
#include "game/cameras/CamInterface.h"
#include "game/cameras/CameraTarget.h"
#include "game/cameras/MovePosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace {

// A rig over a 20 x 10 area centred on (0, 0), a start view and a menu view, built inactive so
// that every reference is in place when the control is created.
class CamControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &world.CreateObject("Scene");
        root->SetActive(false);
        auto& areaObj = world.CreateObject("Area", &root->transform());
        // The scale is the size of the area, so its edges lie at x = -10 and 10 and z = -5 and 5;
        // the drag test expects exactly these limits.
        areaObj.transform().SetLocalScale({20.0f, 1.0f, 10.0f});
        auto& rigObj = world.CreateObject("Rig", &root->transform());
        rig = &rigObj.AddComponent<CamInterface>();
        auto& camObj = world.CreateObject("Camera", &rigObj.transform());
        camera = &camObj.AddComponent<engine::Camera>();
        rig->cam = camera;
        rig->area = &areaObj;
        // This view stands at z = -10, outside the area's edge at -5. The first test expects that
        // pose unchanged, so the area limits a drag but not a view that is set by mode.
        start = &MakeTarget("Start", CameraTargetType::start, {0, 10, -10}, 55.0f);
        menu = &MakeTarget("Menu", CameraTargetType::menu, {30, 5, 0}, 45.0f);
        control = &world.CreateObject("Control", &root->transform()).AddComponent<CamControl>();
        control->cam = rig;
        control->standardTargets = {start, menu};
        finished = CamControl::onTransitionFinished.Subscribe([this] { ++finishedCount; });
        root->SetActive(true);
    }

    CameraTarget& MakeTarget(const char* name, CameraTargetType type, Vec3 pos, float fov) {
        auto& o = world.CreateObject(name, &root->transform());
        o.transform().SetPosition(pos);
        o.transform().SetEulerAngles({45, 0, 0});
        auto& t = o.AddComponent<CameraTarget>();
        t.type = type;
        t.fov = fov;
        return t;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt);
    }

    engine::World world;
    engine::GameObject* root = nullptr;
    CamInterface* rig = nullptr;
    engine::Camera* camera = nullptr;
    CameraTarget* start = nullptr;
    CameraTarget* menu = nullptr;
    CamControl* control = nullptr;
    engine::Subscription finished;
    int finishedCount = 0;
};

} // namespace

TEST_F(CamControlTest, StartsAtTheStartViewAtOnceInFreeMode) {
    EXPECT_EQ(CamControl::mode, CamMode::free);
    EXPECT_TRUE(control->IsAtTarget());
    const Vec3 p = rig->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, -10.0f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 55.0f, 1e-4f);
    // Entry n of the table is the fade factor per frame at n frames per second. Rate 0 has no root
    // and holds 0; entry 60 is about 0.999145, which multiplied sixty times gives 0.95.
    EXPECT_EQ(control->dragSpeedFadeRoots[0], 0.0f);
    EXPECT_NEAR(control->dragSpeedFadeRoots[60], std::pow(0.95f, 1.0f / 60.0f), 1e-6f);
}

TEST_F(CamControlTest, NegativeTimeBlendsInHalfASecondAndABlendCanBeInterrupted) {
    control->SetMode(CamMode::fix, *menu, -1.0f);
    // A negative time asks for the default of half a second, and the speed is progress per second:
    // 1 / 0.5 = 2. After 15 frames of 1/60 s the progress is 0.5, so x is half way from 0 to 30.
    EXPECT_FLOAT_EQ(control->transitionSpeed, 2.0f);
    Frames(15); // a quarter second: half way
    EXPECT_FALSE(control->IsAtTarget());
    const Vec3 halfWay = control->curPosition.pos;
    EXPECT_NEAR(halfWay.x, 15.0f, 0.6f);
    // A new request mid-flight starts from where the camera is, not from either end.
    control->SetMode(CamMode::free, *start, 0.5f);
    EXPECT_NEAR(control->startPosition.pos.x, halfWay.x, 1e-4f);
    Frames(15);
    EXPECT_FALSE(control->IsAtTarget());
    EXPECT_LT(control->curPosition.pos.x, halfWay.x);
    // 15 + 20 frames are 0.58 s, just past the 0.5 s asked for, so the blend has ended.
    Frames(20);
    EXPECT_TRUE(control->IsAtTarget());
    EXPECT_NEAR(rig->position().x, 0.0f, 1e-3f);
}

TEST_F(CamControlTest, DragStopsAtTheAreaEdgeAndTheGlideFades) {
    // A huge drag to the left pulls the ground right: the goal stops at the area's edge.
    control->OnDrag({-5000.0f, 0.0f});
    EXPECT_FLOAT_EQ(control->targetPosition.pos.x, 10.0f);
    control->OnDragEnd();
    // Gliding on against the edge keeps the camera there.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        ASSERT_LE(control->targetPosition.pos.x, 10.0f);
    }
    // At 95 percent per second about 0.6 of the speed is left after these ten seconds. The camera
    // therefore rests at x = 10 because the goal is limited in each frame, not because the glide
    // has run out.
    EXPECT_GT(glm::length(control->dragSpeed), 0.0f);
    EXPECT_NEAR(rig->position().x, 10.0f, 1e-3f);
    // Depth is limited the same way.
    control->OnDrag({0.0f, 100000.0f});
    EXPECT_FLOAT_EQ(control->targetPosition.pos.z, -5.0f);
}

TEST_F(CamControlTest, GlideKeepsNinetyFivePercentAfterOneSecondAndStopsOnALongFrame) {
    control->dragSpeed = {0.01f, 0.0f};
    Frames(60);
    // Sixty frames of 1/60 s make one second: 0.01 * 0.95 = 0.0095.
    EXPECT_NEAR(control->dragSpeed.x, 0.0095f, 2e-5f);
    Frames(1, 1.5f);
    // A frame of 1.5 s means less than one frame per second, and the table's entry for rate 0 is
    // 0, so the speed becomes exactly zero.
    EXPECT_EQ(control->dragSpeed, Vec2(0.0f));
    // A frame of no time must not break the table look-up.
    control->dragSpeed = {0.01f, 0.0f};
    world.RunFrame(0.0f);
    EXPECT_TRUE(std::isfinite(control->dragSpeed.x));
}

TEST_F(CamControlTest, ZoomStaysBetweenZeroAndOneAndOnlyInFreeMode) {
    // The sum is limited at each call: 5 gives 1, then -7 gives 0, then 0.4 gives 0.4. Were the
    // excess kept, the last step would end at -1.6.
    control->OnZoom(5.0f);
    EXPECT_FLOAT_EQ(control->targetZoom, 1.0f);
    control->OnZoom(-7.0f);
    EXPECT_FLOAT_EQ(control->targetZoom, 0.0f);
    control->OnZoom(0.4f);
    Frames(60);
    EXPECT_NEAR(control->curZoom, 0.4f, 0.002f);
    // Zoom slides the camera along its own z axis inside the rig, 11 units at full zoom, so 0.4
    // gives 4.4.
    EXPECT_NEAR(camera->transform().localPosition().z, 0.4f * 11.0f, 0.03f);
    control->SetMode(CamMode::fix, CameraTargetType::menu, 0.0f);
    control->OnZoom(0.5f);
    EXPECT_FLOAT_EQ(control->targetZoom, 0.0f);
    // Back to free: the zoom left there comes back.
    control->SetFreeMode(false);
    EXPECT_NEAR(control->targetZoom, 0.4f, 0.002f);
}

TEST_F(CamControlTest, RigRulesLimitWhatAPoseChanges) {
    control->Apply(MovePosition({1, 2, 3}, Vec3(0), 70.0f), 0.0f);
    // The rig keeps the field of view between 40 and 60: 70 becomes 60 and 30 becomes 40.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    control->Apply(MovePosition({1, 2, 3}, Vec3(0), 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    rig->type = CamInterface::CamType::fix;
    const Vec3 before = rig->position();
    control->Apply(MovePosition({9, 9, 9}, Vec3(0, 90, 0), 50.0f), 1.0f);
    // A rig of type fix keeps its position but still takes the field of view.
    EXPECT_EQ(rig->position(), before);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

TEST(MovePositionTest, LerpClampsProgressAndBlendsTheShortWay) {
    const MovePosition a({0, 0, 0}, Vec3(0, 170, 0), 40.0f);
    const MovePosition b({10, 0, 0}, Vec3(0, -170, 0), 60.0f);
    const MovePosition mid = MovePosition::Lerp(a, b, 0.5f);
    EXPECT_NEAR(mid.pos.x, 5.0f, 1e-5f);
    EXPECT_NEAR(mid.fov, 50.0f, 1e-5f);
    // From 170 to -170 degrees the short way is 20 degrees through 180; blending the plain numbers
    // would give 0 and look the opposite way.
    EXPECT_NEAR(engine::EulerFromQuat(mid.rot).y, 180.0f, 0.01f);
    EXPECT_NEAR(MovePosition::Lerp(a, b, 7.0f).pos.x, 10.0f, 1e-5f);
    EXPECT_NEAR(MovePosition::Lerp(a, b, -1.0f).pos.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(MovePosition().fov, 50.0f);
}
