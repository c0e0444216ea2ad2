#include "game/riding/horse/PlayerCollisionBehaviour.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/FieldArchive.h"
#include "game/riding/horse/PlayerController.h"

#include <algorithm>
#include <limits>

void PlayerCollisionBehaviour::VisitFields(engine::FieldArchive& a) {
    a("multiplier", multiplier);
    a("minForce", minForce);
    a("playerController", playerController);
}

engine::Vec3 PlayerCollisionBehaviour::ForcePerPoint(const engine::Vec3& horseForward, float currentSpeed,
                                                     size_t contactCount) const {
    if (contactCount == 0) return engine::Vec3(0.0f);
    const float speed = std::clamp(currentSpeed, minForce, std::numeric_limits<float>::max());
    return horseForward * multiplier * speed / static_cast<float>(contactCount);
}
