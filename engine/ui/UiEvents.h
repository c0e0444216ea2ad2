#pragma once
// Pointer notices of the UI event system and the interfaces that receive them. A component
// receives a notice by deriving from the matching handler interface; the event system hands each
// notice to the first object, from the hit object up through its ancestors, that has a live
// component implementing it. `UiEvents` holds the helpers the event system uses, so components
// can pass a notice on themselves (for example a scroll view inside another).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {

class EventSystem;

// State of one pointer (finger) as the event system tracks it; handed to every handler.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};          // pixels, origin bottom-left
    Vec2 pressPosition{0.0f};     // where the pointer went down
    Vec2 delta{0.0f};             // since the previous frame
    Ref<GameObject> hit;          // topmost raycast hit under the pointer now
    Ref<GameObject> pressHit;     // topmost hit when the pointer went down
    Ref<GameObject> pointerPress; // receiver of down/up (and click)
    Ref<GameObject> clickTarget;  // receiver of the click, if the pointer comes up over it
    Ref<GameObject> pointerDrag;  // receiver of the drag notices
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    EventSystem* eventSystem = nullptr;

    void Use() { used = true; }
};

// Submit (confirm key, or the scenario runner) on the selected object.
struct BaseEventData {
    Ref<GameObject> selected;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& data) = 0;
};

// The event system's selection moved to or away from this object (input fields take focus so).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};

namespace UiEvents {

// True when the object is active and has a live component implementing H.
template <class H> bool CanHandle(const GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Calls fn on every live H of this object, in component order. Returns whether any was called.
template <class H> bool Execute(GameObject& go, const std::function<void(H&)>& fn) {
    if (!go.activeInHierarchy()) return false;
    // Snapshot: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

// The object (this one or the nearest ancestor) that would receive H; null when none.
template <class H> GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Hands the notice to the first object up the chain that has a receiver; returns that object.
template <class H> GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(*target, fn);
    return target;
}

// Hands the notice to every receiver above `go` (not `go` itself), level by level, nearest
// first, in component order on each level; for widgets that pass drags on to an outer one.
template <class H> void ExecuteOnAncestors(GameObject& go, const std::function<void(H&)>& fn) {
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        Execute<H>(t->gameObject(), fn);
}

} // namespace UiEvents

} // namespace engine
