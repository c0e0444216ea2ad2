#pragma once
// Applies what an animation evaluator produces to one scene object: curve values to the
// transforms and registered component properties they are bound to, clip events to the
// object's IAnimationEventListener components. Targets are looked up once per binding and kept
// as weak references (found again after Reset or when one went away). Euler channels of one
// transform are gathered during an update and written together by Flush, so three curves on x,
// y and z make one rotation. Owned by the Animator or ClipPlayer of the object.
#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

class AnimationApplier {
public:
    explicit AnimationApplier(GameObject& owner);
    ~AnimationApplier();
    AnimationApplier(const AnimationApplier&) = delete;
    AnimationApplier& operator=(const AnimationApplier&) = delete;

    void Apply(const AnimationBinding& binding, float value);
    void Flush();
    void DeliverEvent(const AnimationEvent& event);
    // Forgets every resolved target (after a rebind or a new controller).
    void Reset();

private:
    struct Target;
    Target& Find(const AnimationBinding& binding);

    GameObject& m_owner;
    std::vector<std::unique_ptr<Target>> m_targets;
    size_t m_next = 0;                       // the target after the one found last
    std::vector<GameObject*> m_flushObjects; // Flush's per-target objects, kept to spare allocations
};

} // namespace engine
