/*
 * Checks the camera's conversions between world, screen and viewport points, the rays it casts
 * through pixels, and which camera counts as main. Results depend on the static Screen size as
 * well as on the camera, so the fixture sets a known size before each test and resets it
 * afterwards. Most conversions are checked against a hand-worked point or by going there and back,
 * within a small tolerance.
 */
#include "engine/render/ScreenMath.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ScreenMathTest : public ::testing::Test {
protected:
    // At 1280 by 720 the centre is (640, 360), the figure the tests below rely on.
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::Reset(); }
    World world;

    Camera& MakeCamera(const char* name, Vec3 pos, Vec3 euler, bool isMain = true) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(pos);
        go.transform().SetLocalEulerAngles(euler);
        Camera& cam = go.AddComponent<Camera>();
        cam.isMain = isMain;
        return cam;
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(ScreenMathTest, ForwardPointLandsInTheCentreWithItsDepth) {
    Camera& cam = MakeCamera("Cam", {0, 2, -10}, {0, 0, 0});
    // The z of a screen point is the distance along the view direction in world units: from z =
    // -10 to z = 0 is 10.
    ExpectNear(cam.WorldToScreenPoint({0, 2, 0}), {640, 360, 10});
    // Right and up in the world are right and up on screen (pixels from the bottom-left).
    const Vec3 s = cam.WorldToScreenPoint({1, 3, 0});
    EXPECT_GT(s.x, 640.0f);
    EXPECT_GT(s.y, 360.0f);
    // Behind the camera: negative depth, never a NaN.
    const Vec3 behind = cam.WorldToScreenPoint({0, 2, -20});
    EXPECT_LT(behind.z, 0.0f);
    EXPECT_TRUE(std::isfinite(behind.x) && std::isfinite(behind.y));
    // A point in the camera's own plane stays finite too.
    const Vec3 inPlane = cam.WorldToScreenPoint({1, 2, -10});
    EXPECT_TRUE(std::isfinite(inPlane.x));
}

TEST_F(ScreenMathTest, ScreenAndWorldRoundTripForTurnedCameras) {
    struct Case {
        Vec3 pos, euler;
        float fov;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{3, 5, -7}, {30, 45, 0}, 40}, {{-2, 1, 4}, {-10, 200, 15}, 90}};
    for (const Case& c : cases) {
        Camera& cam = MakeCamera("Cam", c.pos, c.euler);
        cam.fieldOfView = c.fov;
        for (Vec3 screen : {Vec3(0, 0, 5), Vec3(640, 360, 1), Vec3(1279, 719, 30), Vec3(100, 600, 0.5f)}) {
            const Vec3 point = cam.ScreenToWorldPoint(screen);
            ExpectNear(cam.WorldToScreenPoint(point), screen, 2e-2f);
            // The ray through that pixel passes through the same world point.
            const Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            // The direction has unit length, so the dot product is the distance along the ray to
            // the spot nearest the point. GetPoint only lands on the point itself if the ray
            // really passes through it.
            const float along = glm::dot(point - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), point, 2e-2f);
        }
        const Vec3 vp = cam.WorldToViewportPoint(cam.ViewportToWorldPoint({0.25f, 0.75f, 8.0f}));
        ExpectNear(vp, {0.25f, 0.75f, 8.0f});
        // Removes this case's camera, so the next one starts in an empty world.
        world.DestroyImmediate(cam.gameObject());
    }
}

TEST_F(ScreenMathTest, TheRayStartsOnTheNearPlaneAndFollowsTheScreenSize) {
    Camera& cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 0.5f;
    const Ray centre = cam.ScreenPointToRay({640, 360});
    // The ray begins on the near plane, not at the camera: 0.5 ahead of the origin.
    ExpectNear(centre.origin, {0, 0, 0.5f});
    ExpectNear(centre.direction, {0, 0, 1});
    // Resizing the window moves the centre; the aspect follows unless overridden.
    Screen::SetSize(800, 800);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 3}), {400, 400, 3});
    cam.aspectOverride = 2.0f;
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    // Degenerate sizes are clamped, so the maths stays defined.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

TEST_F(ScreenMathTest, MainCameraIsTheFirstLiveOneMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but not marked main, so being first is not enough to be chosen.
    Camera& side = MakeCamera("Side", {}, {}, false);
    Camera& a = MakeCamera("A", {}, {});
    Camera& b = MakeCamera("B", {}, {});
    EXPECT_EQ(Camera::main(), &a);
    // A disabled component and an inactive object both take a camera out of the running. Switching
    // A back on restores it while B is still inactive, so destroying A at the end leaves no main
    // camera.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    b.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &a);
    world.DestroyImmediate(a.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    (void)side;
}

} // namespace
