#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Math, PositiveYawTurnsForwardToRight) {
    ExpectNear(QuatFromEuler({0, 90, 0}) * kForward, kRight);
}

TEST(Math, EulerRoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, -45, -60}, {350, 10, 180}, {89, 200, 5}, {0, 0, 0}};
    for (const Vec3& e : cases) {
        const Quat q = QuatFromEuler(e);
        const Vec3 back = EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever representation came back.
        const Quat q2 = QuatFromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-4f);
    }
}

TEST(Math, EulerAppliesZThenXThenY) {
    // Roll first, then pitch, then yaw: the up vector after (x=90, y=90, z=0) is +x... check a
    // composed rotation against explicit axis turns.
    const Quat composed = AngleAxis(30, kUp) * AngleAxis(20, kRight) * AngleAxis(10, kForward);
    EXPECT_NEAR(std::abs(glm::dot(composed, QuatFromEuler({20, 30, 10}))), 1.0f, 1e-6f);
}

TEST(Math, LookRotationPointsForward) {
    const Vec3 dir = glm::normalize(Vec3(1, 0.5f, -2));
    ExpectNear(LookRotation(dir) * kForward, dir);
}
