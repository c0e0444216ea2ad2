/*
 * Follows one finger from press to release and turns its path into a new obstacle. The press
 * stores the finger's ID and the template; each later call compares whether the finger is over the
 * list now with where it was before, and creates or deletes the object when that changes. Movement
 * over the ground is handed to the scene tools, and release, cancel and reset all end in EndDrag.
 */
#include "game/editor/ObjectListTools.h"

#include "engine/core/GameObject.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/EditorObjectsList.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/editor/UiEditorObject.h"

namespace {

// The list entry under the touch: the first widget hit that is, or lies inside, an entry.
UiEditorObject* EntryUnder(const InputData& input) {
    // Hits without an entry above them are skipped, so a label or picture in front doesn't hide
    // the entry it belongs to.
    for (const engine::RaycastResult& hit : input.UiHits())
        if (engine::GameObject* go = hit.gameObject.get())
            if (auto* entry = go->GetComponentInParent<UiEditorObject>()) return entry;
    return nullptr;
}

// Over the list's scroll view (entries, gaps and edges alike).
bool OverList(const InputData& input) {
    EditorObjectsList* list = EditorObjectsList::instance;
    EditorListScrollRekt* view = list ? list->scrollView.get() : nullptr;
    if (!view) return false;
    for (const engine::RaycastResult& hit : input.UiHits())
        if (engine::GameObject* go = hit.gameObject.get())
            if (go == &view->gameObject() || go->transform().IsChildOf(view->transform())) return true;
    return false;
}

void SetListScrolling(bool on) {
    if (EditorObjectsList* list = EditorObjectsList::instance)
        if (EditorListScrollRekt* view = list->scrollView.get()) view->SetScrollEnabled(on);
}

// With no list or no scroll view the answer is false, so an armed drag still works without the
// screen.
bool ListScrolledOverThreshold() {
    EditorObjectsList* list = EditorObjectsList::instance;
    EditorListScrollRekt* view = list ? list->scrollView.get() : nullptr;
    return view && view->ScrolledOverThreshold();
}

} // namespace

void ObjectListTools::VisitFields(engine::FieldArchive& a) {
    a("sceneTools", sceneTools);
}

void ObjectListTools::Arm(EditorObjectAsset* asset) {
    m_armed = asset;
}

EditorObjectAsset* ObjectListTools::DraggedAsset() const {
    return m_pressedAsset.get();
}

bool ObjectListTools::OnPressDown(const InputData& input) {
    // One finger at a time: while an ID is held, further presses are refused.
    if (!isActiveAndEnabled() || m_currentPressedID >= 0) return false;
    if (EditorObjectAsset* armed = m_armed.get()) {
        m_pressedAsset = armed;
        // Arming lasts for a single press.
        m_armed = nullptr;
    } else {
        if (!input.IsOnUI()) return false;
        UiEditorObject* entry = EntryUnder(input);
        if (!entry || entry->IsLocked || !entry->MyAsset) return false;
        m_currentPressed = entry;
        m_pressedAsset = entry->MyAsset.get();
        entry->SetSelectedDrag(true);
    }
    m_currentPressedID = input.InputID();
    // Set for armed presses too, since the first OnPressed outside the list creates the object
    // only when this flag is on.
    m_wasOnUI = true;
    return true;
}

bool ObjectListTools::OnPressed(const InputData& input) {
    if (!isActiveAndEnabled() || m_currentPressedID < 0 || input.InputID() != m_currentPressedID)
        return false;
    SceneObjectsTools* tools = sceneTools.get();
    if (!tools) return false;
    if (OverList(input)) {
        if (m_wasOnUI) return false;
        // Back over the list: the new object goes again, as if it had never been made.
        SetListScrolling(true);
        if (SceneEditorObject* made = m_instantiated.get()) {
            // The tools let go of the object before it is deleted, so they don't keep hold of
            // something that is gone.
            tools->ForgetPressed();
            SceneObjectsTools::DeleteSceneObj(made, false);
        }
        m_instantiated = nullptr;
        m_wasOnUI = true;
        return false;
    }
    if (m_wasOnUI) {
        // A drag that scrolled the list is a scroll, whatever it does afterwards.
        if (ListScrolledOverThreshold()) return false;
        SetListScrolling(false);
        m_instantiated = SceneObjectsTools::CreateSceneObject(DraggedAsset(), engine::Vec3(0.0f),
                                                              engine::QuatIdentity(), -1, false);
        // `m_wasOnUI` is still true here, so a failed creation is tried again on the next call.
        if (!m_instantiated) return false;
        tools->SetTool(SceneObjectsTools::ToolType::Translation);
        tools->ForceSelectSceneObj(m_instantiated.get(), input);
        m_wasOnUI = false;
    }
    // Also runs in the call that created the object, which was made at the origin and is moved to
    // the finger at once.
    if (m_instantiated) tools->OnPressed(input);
    return false;
}

bool ObjectListTools::OnReleased(const InputData& input) {
    if (m_currentPressedID < 0 || input.InputID() != m_currentPressedID) return false;
    // There is an object only if the finger was last off the list; a tap on an entry or a scroll
    // just ends the drag.
    if (SceneEditorObject* placed = m_instantiated.get()) {
        if (UiEditorObject* entry = m_currentPressed.get()) entry->OnAssetPlaced();
        // Recorded before EndDrag, which clears the template that DraggedAsset returns.
        EditorCommands::AddCommand(
            std::make_unique<CreateDeleteCommand>(*placed, DraggedAsset(), false, false));
        if (SceneObjectsTools* tools = sceneTools.get()) tools->ForgetPressed();
        m_lastPlaced = placed;
    }
    EndDrag();
    return true;
}

void ObjectListTools::CancelInput() {
    if (SceneEditorObject* placed = m_instantiated.get()) {
        if (SceneObjectsTools* tools = sceneTools.get()) tools->ForgetPressed();
        // Unlike a release, a cancelled drag adds no command, so undo never meets this object.
        SceneObjectsTools::DeleteSceneObj(placed, false);
    }
    EndDrag();
}

// Puts everything back to idle whatever stage the drag had reached; the ID of -1 lets the next
// press in.
void ObjectListTools::EndDrag() {
    if (UiEditorObject* entry = m_currentPressed.get()) entry->SetSelectedDrag(false);
    SetListScrolling(true);
    m_instantiated = nullptr;
    m_currentPressed = nullptr;
    m_pressedAsset = nullptr;
    m_currentPressedID = -1;
    m_wasOnUI = false;
}
