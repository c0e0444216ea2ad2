#pragma once
// Base of every behaviour attached to a scene object. The world calls the hooks below in the
// order written down in docs/frame_order.md; a component never calls them itself. The per-frame
// hooks (OnPhysicsStep, OnFrame, OnAfterFrame) are called only on components whose class
// overrides them.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class FieldArchive;
class GameObject;
class Time;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    // Component-level switch, separate from the object's activity.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isCreated() const { return m_created; }
    bool isStarted() const { return m_started; }
    bool isDestroyed() const { return m_destroyed; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Authored fields, declared once: the same declaration loads content, copies templates
    // (with references into the copy remapped) and dumps objects for tests.
    virtual void VisitFields(FieldArchive&) {}
    // Lower values run first in every hook; equal values keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    // Once, the first time the object is active in the hierarchy.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    // Once, before the first frame hook.
    virtual void OnStarted() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
    uint64_t m_sequence = 0;
    int m_order = 0;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false; // enabled hook delivered and not yet disabled
    bool m_started = false;
    bool m_destroyed = false;
    bool m_destroyedHookDone = false;
    uint8_t m_hooks = 0xff; // per-frame hooks its class overrides (World::HooksOf); 0xff: not asked yet
};

} // namespace engine
