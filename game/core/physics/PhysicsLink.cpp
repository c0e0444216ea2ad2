/*
 * Answers ray casts, sphere casts and velocity questions for a scene object. Each cast finds the
 * physics stage of the object's world, runs there, and has its results copied into the plain Hit
 * type. A world without a stage counts as a miss: false or an empty list.
 */
#include "game/core/physics/PhysicsLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/physics/Rigidbody.h"

namespace PhysicsLink {

namespace {

Hit Convert(const engine::RaycastHit& h) {
    return Hit{h.gameObject(), h.point, h.normal, h.distance};
}

// Keeps the order in which the engine returned the hits and calls the single-hit overload for
// each.
std::vector<Hit> Convert(const std::vector<engine::RaycastHit>& hits) {
    std::vector<Hit> out;
    out.reserve(hits.size());
    for (const engine::RaycastHit& h : hits)
        out.push_back(Convert(h));
    return out;
}

engine::PhysicsStage* StageOf(const engine::GameObject& context) {
    return engine::PhysicsStage::Of(context.world());
}

} // namespace

bool Raycast(const engine::GameObject& context, const engine::Vec3& origin, const engine::Vec3& direction,
             float maxDistance, uint32_t layerMask, bool includeTriggers, Hit& hit) {
    engine::PhysicsStage* stage = StageOf(context);
    if (!stage) return false;
    engine::RaycastHit h;
    // The engine fills a local result first, so on a miss, or without a stage, the caller's hit
    // keeps its earlier contents. Read it only after true.
    if (!stage->Raycast(origin, direction, maxDistance, layerMask, includeTriggers, &h)) return false;
    hit = Convert(h);
    return true;
}

std::vector<Hit> RaycastAll(const engine::GameObject& context, const engine::Vec3& origin,
                            const engine::Vec3& direction, float maxDistance, uint32_t layerMask,
                            bool includeTriggers) {
    engine::PhysicsStage* stage = StageOf(context);
    return stage ? Convert(stage->RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers))
                 : std::vector<Hit>{};
}

std::vector<Hit> SphereCastAll(const engine::GameObject& context, const engine::Vec3& origin, float radius,
                               const engine::Vec3& direction, float maxDistance, uint32_t layerMask,
                               bool includeTriggers) {
    engine::PhysicsStage* stage = StageOf(context);
    return stage ? Convert(stage->SphereCastAll(origin, radius, direction, maxDistance, layerMask,
                                                includeTriggers))
                 : std::vector<Hit>{};
}

// The Rigidbody is asked first, so an object that carries both components reports the body's
// velocity and the mover's is ignored.
engine::Vec3 BodyVelocity(const engine::GameObject& object) {
    if (const auto* body = object.GetComponent<engine::Rigidbody>()) return body->velocity();
    if (const auto* mover = object.GetComponent<engine::CharacterMover>()) return mover->velocity();
    return engine::Vec3(0.0f);
}

} // namespace PhysicsLink
