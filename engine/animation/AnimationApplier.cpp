/*
 * Writes sampled curve values onto an object and its children. Each binding gets a target that
 * remembers the resolved object, component and setter, so later updates skip those searches.
 * Positions, scales and component properties take effect inside Apply, while Euler angles only
 * collect in the targets until Flush writes them, so Flush has to follow the Apply calls of a
 * pose. Animation events take a separate path, straight to listeners on the owner.
 */
#include "engine/animation/AnimationApplier.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationEventListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

struct AnimationApplier::Target {
    const AnimationBinding* binding = nullptr;
    Ref<GameObject> object;
    Handle component;
    const AnimatedPropertyRegistry::Setter* setter = nullptr;
    // Shared by all three warnings in Apply, so a target logs at most once until Reset discards
    // it.
    bool warned = false;
    // Euler channels gathered until Flush.
    Vec3 euler{0.0f};
    uint8_t eulerMask = 0;
};

AnimationApplier::AnimationApplier(GameObject& owner) : m_owner(owner) {}
AnimationApplier::~AnimationApplier() = default;

AnimationApplier::Target& AnimationApplier::Find(const AnimationBinding& binding) {
    // Bindings live in immutable clip and controller data, so their address is their identity.
    // A pose comes curve after curve in the same order every update: the target after the last
    // one found is nearly always the one asked for.
    if (m_next < m_targets.size() && m_targets[m_next]->binding == &binding) return *m_targets[m_next++];
    // Also handles the wrap to a new pose: with three targets, the fourth call finds m_next at 3,
    // scans, hits index 0 at once and leaves m_next at 1.
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i]->binding == &binding) {
            m_next = i + 1;
            return *m_targets[i];
        }
    auto made = std::make_unique<Target>();
    made->binding = &binding;
    m_targets.push_back(std::move(made));
    m_next = m_targets.size();
    return *m_targets.back();
}

void AnimationApplier::Reset() {
    m_targets.clear();
    m_next = 0;
}

void AnimationApplier::Apply(const AnimationBinding& binding, float value) {
    Target& t = Find(binding);
    GameObject* go = t.object.get();
    if (!go) {
        if (binding.path.empty()) {
            go = &m_owner;
        } else if (Transform* found = m_owner.transform().Find(binding.path)) {
            go = &found->gameObject();
        } else {
            if (!t.warned)
                Log::Warning("Animation: '" + m_owner.name() + "' has no child '" + binding.path +
                             "' for curve '" + binding.property + "'");
            // Nothing is cached on failure, so the path is tried again on the next Apply and a
            // child added later is picked up.
            t.warned = true;
            return;
        }
        t.object = go;
        // The remembered component belonged to the previous object; dropping it forces a new
        // search on this one.
        t.component = {};
    }
    Transform& tr = go->transform();
    switch (binding.channel) {
    case TransformChannel::LocalPositionX:
    case TransformChannel::LocalPositionY:
    case TransformChannel::LocalPositionZ: {
        Vec3 p = tr.localPosition();
        // The subtraction gives axis 0, 1 or 2 and needs the X, Y and Z channels to stay
        // consecutive in the enum; scale and Euler do the same.
        p[static_cast<int>(binding.channel) - static_cast<int>(TransformChannel::LocalPositionX)] = value;
        tr.SetLocalPosition(p);
        return;
    }
    case TransformChannel::LocalScaleX:
    case TransformChannel::LocalScaleY:
    case TransformChannel::LocalScaleZ: {
        Vec3 s = tr.localScale();
        s[static_cast<int>(binding.channel) - static_cast<int>(TransformChannel::LocalScaleX)] = value;
        tr.SetLocalScale(s);
        return;
    }
    case TransformChannel::LocalEulerX:
    case TransformChannel::LocalEulerY:
    case TransformChannel::LocalEulerZ: {
        const int axis = static_cast<int>(binding.channel) - static_cast<int>(TransformChannel::LocalEulerX);
        t.euler[axis] = value;
        t.eulerMask |= static_cast<uint8_t>(1u << axis);
        return;
    }
    case TransformChannel::None:
        break;
    }

    // A component property.
    if (t.setter && !*t.setter) t.setter = nullptr; // unregistered since
    if (!t.setter) t.setter = AnimatedPropertyRegistry::Find(binding.componentType(), binding.field());
    if (!t.setter) {
        if (!t.warned)
            Log::Warning("Animation: no animated property '" + binding.property +
                         "' is registered (curve on '" + go->name() + "' ignored)");
        t.warned = true;
        return;
    }
    if (auto* c = static_cast<Component*>(Object::Resolve(t.component)); c && !c->isDestroyed()) {
        (*t.setter)(*c, value);
        return;
    }
    // The setter itself tests the component's type, so the first live component that accepts the
    // value is the one remembered.
    for (const auto& c : go->components()) {
        if (c->isDestroyed()) continue;
        if ((*t.setter)(*c, value)) {
            t.component = c->handle();
            return;
        }
    }
    if (!t.warned)
        Log::Warning("Animation: '" + go->name() + "' has no component for curve '" + binding.property + "'");
    t.warned = true;
}

// Reads each object's angles once, overlays the driven axes and writes once. If target 0 holds
// x=10 and target 2 holds z=30 for an object at (0, 5, 0), target 0's turn writes (10, 5, 30) and
// target 2 is then skipped. When two targets drive the same axis, the later one wins.
void AnimationApplier::Flush() {
    // Several curves may drive one transform's angles; gather them per object. Each target's
    // object is looked up once: comparing them pairwise by reference made this the bulk of a
    // horse's animation update.
    m_flushObjects.clear();
    for (const auto& t : m_targets)
        m_flushObjects.push_back(t->eulerMask ? t->object.get() : nullptr);
    for (size_t i = 0; i < m_targets.size(); ++i) {
        Target& t = *m_targets[i];
        if (!t.eulerMask) continue;
        GameObject* go = m_flushObjects[i];
        if (!go) {
            // The object went away after Apply; clearing the mask keeps these old angles from
            // reaching an object resolved later.
            t.eulerMask = 0;
            continue;
        }
        Vec3 e = go->transform().localEulerAngles();
        for (size_t j = i; j < m_targets.size(); ++j) {
            Target& o = *m_targets[j];
            if (!o.eulerMask || m_flushObjects[j] != go) continue;
            for (int axis = 0; axis < 3; ++axis)
                if (o.eulerMask & (1u << axis)) e[axis] = o.euler[axis];
            o.eulerMask = 0;
        }
        go->transform().SetLocalEulerAngles(e);
    }
}

void AnimationApplier::DeliverEvent(const AnimationEvent& event) {
    for (IAnimationEventListener* l : m_owner.GetComponents<IAnimationEventListener>()) {
        auto* c = dynamic_cast<Component*>(l);
        // Tested right before each call, so a listener that an earlier one has just disabled is
        // passed over.
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        l->OnAnimationEvent(event.functionName, event.intParameter);
    }
}

} // namespace engine
