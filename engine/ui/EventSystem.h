#pragma once
// Turns the frame's touches (Input, the mouse as finger 0) into pointer notices for widgets:
// raycast of every live raycast-target graphic at the pointer, topmost first; pointer down, up,
// click, potential drag, begin drag, drag and end drag to the first handler on the hit object or
// its ancestors; a drag starts once a pointer has moved dragThreshold pixels from its press. It
// also keeps the selected object (focus) and sends it submits. A component, usually one in the
// first scene kept across loads; the most recently enabled one is current. UiSystem runs it in the
// frame's input step, right after the InputStage.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

#include <map>
#include <vector>

namespace engine {

class Graphic;
class Input;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    int canvasOrder = 0; // sortingOrder of the graphic's root canvas
    int depth = 0;       // draw position: higher is on top
};

class EventSystem : public Component {
public:
    // The world's current event system, or null.
    static EventSystem* Current(World& world);

    int dragThreshold = 10; // pixels

    // Every live raycast-target graphic under the point, topmost first (canvas groups that do
    // not block raycasts and masks that clip the point are honoured).
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    bool IsPointerOverUi(Vec2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }
    // True while the pointer (finger) is over a widget as of its last processed position.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    GameObject* selected() const { return m_selected.get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go);
    // Submit on the selected object (or the given one); returns whether someone handled it.
    bool Submit(GameObject* target = nullptr);

    // The frame's pointer work; called by UiSystem from the input step.
    void Process(Input& input);
    // State of a pointer that is down (null when it is not).
    const PointerEventData* pointer(int pointerId) const;

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);

    std::map<int, PointerEventData> m_pointers;
    std::map<int, bool> m_overUi;
    Ref<GameObject> m_selected;
};

// Binds an object's pointer notices to events, for a component elsewhere that wants them (a 3D
// view behind the UI). Subscribe and keep the Subscription.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    Event<PointerEventData&> onPointerDown;
    Event<PointerEventData&> onPointerUp;
    Event<PointerEventData&> onPointerClick;
    Event<PointerEventData&> onBeginDrag;
    Event<PointerEventData&> onDrag;
    Event<PointerEventData&> onEndDrag;

    void OnPointerDown(PointerEventData& d) override { onPointerDown.Raise(d); }
    void OnPointerUp(PointerEventData& d) override { onPointerUp.Raise(d); }
    void OnPointerClick(PointerEventData& d) override { onPointerClick.Raise(d); }
    void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Raise(d); }
    void OnDrag(PointerEventData& d) override { onDrag.Raise(d); }
    void OnEndDrag(PointerEventData& d) override { onEndDrag.Raise(d); }
};

} // namespace engine
