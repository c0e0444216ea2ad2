/*
 * Keeps the registered animation components in a map by serial and steps them once per frame.
 * Animate walks the map only to copy handles, then resolves each handle just before use, so
 * callbacks may change the map during the evaluation.
 */
#include "engine/animation/AnimationStage.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

AnimationStage& AnimationStage::Install(World& world) {
    // A second call returns the first stage, so animators are not stepped twice a frame.
    if (AnimationStage* existing = Of(world)) return *existing;
    auto stage = std::make_shared<AnimationStage>();
    world.services().Provide<AnimationStage>(stage);
    world.AddStage(*stage);
    return *stage;
}

AnimationStage* AnimationStage::Of(World& world) {
    return world.services().Get<AnimationStage>();
}

void AnimationStage::Register(Component& c) {
    m_animated[c.serial()] = &c;
}

void AnimationStage::Unregister(Component& c) {
    m_animated.erase(c.serial());
}

void AnimationStage::Animate(World& world, float dt) {
    const float realDt = world.time().unscaledDeltaTime();
    // Callbacks may enable, disable or destroy animated objects: walk a snapshot of handles.
    std::vector<Handle> order;
    order.swap(m_snapshot); // keeps last frame's capacity
    order.clear();
    for (const auto& [serial, c] : m_animated)
        order.push_back(c->handle());
    for (Handle h : order) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        // An earlier evaluation in this same pass may have destroyed, disabled or unregistered
        // this component since its handle was copied.
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled() || !m_animated.contains(c->serial())) continue;
        if (auto* a = dynamic_cast<Animator*>(c))
            a->Evaluate(a->unscaledTime() ? realDt : dt);
        else if (auto* p = dynamic_cast<ClipPlayer*>(c))
            p->Evaluate(p->unscaledTime() ? realDt : dt);
    }
    order.swap(m_snapshot);
}

} // namespace engine
