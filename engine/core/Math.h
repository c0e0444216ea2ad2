#pragma once
// Vector, quaternion and colour types shared by the whole program, and the engine's fixed
// conventions: y is up, +z is forward, a positive yaw turns from +z towards +x, Euler angles
// are degrees applied about Z first, then X, then Y, and read back in [0, 360).
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Quat QuatIdentity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, const Vec3& axis);
// Z, then X, then Y (so yaw is applied last, in the parent frame).
Quat QuatFromEuler(const Vec3& degrees);
// Inverse of QuatFromEuler with every angle wrapped into [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose +z points along `forward` with +y as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

} // namespace engine
