#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return QuatIdentity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat QuatFromEuler(const Vec3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 EulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix R = Ry * Rx * Rz; pull the angles back out of its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.9999999f) {
        x = std::asin(std::fmax(-1.0f, std::fmin(1.0f, sinX)));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        x = sinX > 0 ? kPi * 0.5f : -kPi * 0.5f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return QuatIdentity();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: any right axis will do, keep it stable.
        r = glm::cross(Vec3(0, 0, 1) == f || Vec3(0, 0, -1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

} // namespace engine
