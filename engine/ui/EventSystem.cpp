/*
 * Follows each finger from press to release and sends the matching notices to widgets. Process
 * sorts the frame's touches into Press, Move and Release, which share one PointerEventData per
 * finger in m_pointers. Each press or move raycasts again and records the hit, and Release relies
 * on that last hit to decide about a click. Hover state lives apart in m_overUi, because a finger
 * can hover without a tracked press.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <set>

namespace engine {

EventSystem* EventSystem::Current(World& world) {
    UiSystem* ui = world.services().Get<UiSystem>();
    return ui ? ui->currentEventSystem() : nullptr;
}

// Walks the draw order backwards so that the last drawn graphic comes first; its index becomes the
// depth, so with 10 graphics the top one has depth 9. The graphic's own Raycast test comes last,
// after the flag, clip and group checks. Without a UiSystem the list is empty.
std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<RaycastResult> out;
    UiSystem* ui = world().services().Get<UiSystem>();
    if (!ui) return out;
    const auto drawn = ui->GraphicsInDrawOrder();
    for (size_t i = drawn.size(); i-- > 0;) {
        const UiSystem::DrawnGraphic& d = drawn[i];
        Graphic* g = d.graphic;
        if (!g->raycastTarget) continue;
        if (d.hasClip && !UiRect{d.clip.x, d.clip.y, d.clip.z, d.clip.w}.Contains(screenPoint)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        if (!g->Raycast(screenPoint)) continue;
        out.push_back(
            RaycastResult{Ref<GameObject>(&g->gameObject()), g, d.canvasOrder, static_cast<int>(i)});
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = m_overUi.find(pointerId);
    return it != m_overUi.end() && it->second;
}

// Null clears the selection, and selecting the current object again sends nothing. m_selected
// changes before the handlers run, so OnDeselect already sees the new selection.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (go == m_selected.get()) return;
    GameObject* old = m_selected.get();
    m_selected = go;
    BaseEventData data;
    data.selected = m_selected;
    if (old) UiEvents::Execute<IDeselectHandler>(*old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // A deselect handler may have moved the selection on; only a still-current one hears select.
    if (go && m_selected.get() == go)
        UiEvents::Execute<ISelectHandler>(*go, [&](ISelectHandler& h) { h.OnSelect(data); });
}

// An explicit target gets the submit without becoming selected. The notice climbs from the object
// through its ancestors until one handles it.
bool EventSystem::Submit(GameObject* target) {
    GameObject* go = target ? target : m_selected.get();
    if (!go) return false;
    BaseEventData data;
    data.selected = Ref<GameObject>(go);
    return UiEvents::ExecuteHierarchy<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(data); }) !=
           nullptr;
}

// The pointer refers into m_pointers, so it is good only until that finger is released; don't keep
// it across frames.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second;
}

void EventSystem::Process(Input& input) {
    std::set<int> seen;
    for (const Touch& touch : input.touches()) {
        seen.insert(touch.fingerId);
        auto it = m_pointers.find(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            if (it != m_pointers.end()) {
                Release(it->second, true); // a lost release of an earlier press
                m_pointers.erase(touch.fingerId);
            }
            PointerEventData data;
            data.pointerId = touch.fingerId;
            data.position = data.pressPosition = touch.position;
            data.eventSystem = this;
            // Handlers get the stored entry, not the local copy, so what they change in it lasts
            // until release. Map entries stay in place when other fingers are added.
            auto& stored = m_pointers[touch.fingerId] = data;
            Press(stored);
            continue;
        }
        if (it == m_pointers.end()) {
            // A finger that went down before this system was live: only its hover state counts.
            m_overUi[touch.fingerId] = IsPointerOverUi(touch.position);
            continue;
        }
        PointerEventData& data = it->second;
        // Taken before position is overwritten: a move from x 100 to 112 gives a delta of 12.
        data.delta = touch.position - data.position;
        data.position = touch.position;
        // Runs for the final touch too, so the hit and any last drag step are up to date before
        // Release.
        Move(data);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Release(data, touch.phase == TouchPhase::Canceled);
            m_pointers.erase(touch.fingerId);
        }
    }
    // Fingers that vanished without a release (input reset) end as cancelled.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        Release(it->second, true);
        it = m_pointers.erase(it);
    }
    // Hover entries are pruned separately since some have no tracked press. A lifted finger keeps
    // its entry until the first Process call that no longer lists it.
    for (auto it = m_overUi.begin(); it != m_overUi.end();) {
        if (seen.count(it->first))
            ++it;
        else
            it = m_overUi.erase(it);
    }
}

namespace {
GameObject* TopHit(const std::vector<RaycastResult>& hits) {
    // A result whose object no longer resolves is passed over for the next one below.
    for (const RaycastResult& r : hits)
        if (GameObject* go = r.gameObject.get()) return go;
    return nullptr;
}
} // namespace

// Focus moves before pointer down is sent. The click and drag targets are looked up here once and
// kept for the whole gesture, whatever the finger passes over later.
void EventSystem::Press(PointerEventData& data) {
    const auto hits = RaycastAll(data.position);
    GameObject* hit = TopHit(hits);
    m_overUi[data.pointerId] = hit != nullptr;
    data.hit = hit;
    data.pressHit = hit;
    data.delta = Vec2(0.0f);
    data.eligibleForClick = true;
    data.dragging = false;
    data.used = false;

    // Pressing elsewhere moves the focus off the selected object.
    GameObject* selectable = UiEvents::GetEventHandler<ISelectHandler>(hit);
    if (selectable != m_selected.get()) SetSelectedGameObject(selectable);

    GameObject* pressed = UiEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    GameObject* clickTarget = UiEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Release clicks only while pointerPress is set, so a widget that handles clicks but not
    // pointer down must stand in here.
    data.pointerPress = pressed ? pressed : clickTarget;
    data.clickTarget = clickTarget;
    GameObject* drag = UiEvents::GetEventHandler<IDragHandler>(hit);
    data.pointerDrag = drag;
    if (drag)
        UiEvents::Execute<IInitializePotentialDragHandler>(
            *drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Hover and hit are refreshed on every move, but without a drag target nothing is sent.
void EventSystem::Move(PointerEventData& data) {
    const auto hits = RaycastAll(data.position);
    GameObject* hit = TopHit(hits);
    m_overUi[data.pointerId] = hit != nullptr;
    data.hit = hit;
    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        const float moved = glm::length(data.position - data.pressPosition);
        // Measured straight from the press point, not along the path. With a threshold of 10, an
        // offset of (6, 8) is exactly 10 and starts the drag, while (6, 7) does not. A negative
        // threshold counts as 0.
        if (moved < static_cast<float>(std::max(0, dragThreshold))) return;
        UiEvents::Execute<IBeginDragHandler>(*drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag taken over by another object (a list under a button) is no click any more.
        if (GameObject* press = data.pointerPress.get(); press != drag) {
            if (press)
                UiEvents::Execute<IPointerUpHandler>(*press,
                                                     [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
        }
    }
    // The move that begins a drag also delivers its first OnDrag. The target is read again because
    // the begin handler may have replaced or destroyed it.
    if (data.delta != Vec2(0.0f)) {
        if (GameObject* d = data.pointerDrag.get())
            UiEvents::Execute<IDragHandler>(*d, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Order is pointer up, click, end drag. A click needs the handler found at press to be the one
// under the finger now; a cancelled release skips the click but still sends the other two.
void EventSystem::Release(PointerEventData& data, bool canceled) {
    if (GameObject* press = data.pointerPress.get())
        UiEvents::Execute<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickNow = UiEvents::GetEventHandler<IPointerClickHandler>(data.hit.get());
    GameObject* clickTarget = data.clickTarget.get();
    if (!canceled && data.eligibleForClick && clickTarget && clickTarget == clickNow &&
        data.pointerPress.get()) {
        ++data.clickCount;
        UiEvents::Execute<IPointerClickHandler>(*clickTarget,
                                                [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        if (GameObject* drag = data.pointerDrag.get())
            UiEvents::Execute<IEndDragHandler>(*drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared so that nothing stays pressed or dragged once the notices are out.
    data.dragging = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::OnEnabled() {
    UiSystem::Of(world()).Register(*this);
}

void EventSystem::OnDisabled() {
    // Held fingers are cancelled first, so pressed widgets get their pointer up and dragged ones
    // their end drag. The selection is left as it is.
    for (auto& [id, data] : m_pointers)
        Release(data, true);
    m_pointers.clear();
    m_overUi.clear();
    if (auto* ui = world().services().Get<UiSystem>()) ui->Unregister(*this);
}

void EventSystem::VisitFields(FieldArchive& a) {
    a("dragThreshold", dragThreshold);
}

} // namespace engine
