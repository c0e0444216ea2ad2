#pragma once
// ObjectListTools: drags a new obstacle out of the editor screen's list into the scene. A press on
// a list entry is remembered (the entry shows its frame); while the finger stays over the list the
// list may scroll; the moment it leaves the list a placed object of the entry's template is made
// under the finger and the scene tools move it over the ground; back over the list it is taken
// away again without a trace in the history; lifting the finger over the scene records its
// creation. A drag that scrolled the list past its threshold is a scroll and places nothing.
//
// First in the editor router's list (before the scene tools); in the editor rig. `Arm` stands in
// for pressing an entry (tests, and scripts that drive the pointer themselves).
#include "engine/scene/FieldArchive.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/editor/UiEditorObject.h"
#include "game/ui/input/InputListener.h"

class SceneObjectsTools;

class ObjectListTools : public InputListener {
public:
    engine::Ref<SceneObjectsTools> sceneTools;

    void VisitFields(engine::FieldArchive& a) override;

    // The next press anywhere drags a new object of `asset` in, as a press on its entry would.
    void Arm(EditorObjectAsset* asset);
    bool armed() const { return static_cast<bool>(m_armed); }
    bool dragging() const { return m_currentPressedID >= 0; }
    SceneEditorObject* lastPlaced() const { return m_lastPlaced.get(); }
    UiEditorObject* currentPressed() const { return m_currentPressed.get(); }

    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

private:
    EditorObjectAsset* DraggedAsset() const;
    void EndDrag();

    engine::Ref<EditorObjectAsset> m_armed;
    engine::Ref<UiEditorObject> m_currentPressed;
    engine::Ref<EditorObjectAsset> m_pressedAsset;
    int m_currentPressedID = -1;
    bool m_wasOnUI = false;
    engine::Ref<SceneEditorObject> m_instantiated;
    engine::Ref<SceneEditorObject> m_lastPlaced;
};
