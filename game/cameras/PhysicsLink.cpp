/*
 * Answers each query with nothing found and zero velocity, so PlayerCamera, when it has no casts
 * of its own, sees no obstacles and a target at rest.
 */
#include "game/cameras/PhysicsLink.h"

#include "engine/core/GameObject.h"

namespace PhysicsLink {

bool Raycast(const engine::GameObject&, const engine::Vec3&, const engine::Vec3&, float, uint32_t, bool,
             Hit&) {
    return false;
}

std::vector<Hit> RaycastAll(const engine::GameObject&, const engine::Vec3&, const engine::Vec3&, float,
                            uint32_t, bool) {
    return {};
}

std::vector<Hit> SphereCastAll(const engine::GameObject&, const engine::Vec3&, float, const engine::Vec3&,
                               float, uint32_t, bool) {
    return {};
}

engine::Vec3 BodyVelocity(const engine::GameObject&) {
    return engine::Vec3(0.0f);
}

} // namespace PhysicsLink
