#pragma once
// PhysicsLink: where the ridden horse and the riding camera meet the engine's physics
// components (ray and sphere casts answered with the collider's scene object). Free functions,
// no state.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace PhysicsLink {

struct Hit {
    engine::GameObject* object = nullptr; // the hit collider's object
    engine::Vec3 point{0.0f};
    engine::Vec3 normal{0.0f};
    float distance = 0.0f;
};

// First hit along the ray, in the physics world of `context`'s scene.
bool Raycast(const engine::GameObject& context, const engine::Vec3& origin, const engine::Vec3& direction,
             float maxDistance, uint32_t layerMask, bool includeTriggers, Hit& hit);
std::vector<Hit> RaycastAll(const engine::GameObject& context, const engine::Vec3& origin,
                            const engine::Vec3& direction, float maxDistance, uint32_t layerMask,
                            bool includeTriggers);
std::vector<Hit> SphereCastAll(const engine::GameObject& context, const engine::Vec3& origin, float radius,
                               const engine::Vec3& direction, float maxDistance, uint32_t layerMask,
                               bool includeTriggers);

// Velocity of the physics body on `object` (zero without one).
engine::Vec3 BodyVelocity(const engine::GameObject& object);

} // namespace PhysicsLink
