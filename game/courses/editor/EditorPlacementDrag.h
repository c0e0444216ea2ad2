#pragma once
// EditorPlacementDrag: drags a new obstacle of one template into the scene, the way the editor
// screen's list will: the first move of the armed touch creates the placed object, the scene tools
// then move it over the ground under the finger, and lifting the finger records its creation. It
// stands in for the list's drag tool until the editor screen brings the list, and serves the
// scenario command that places obstacles through the real touch path.
//
// First in the editor router's list (the list drag goes before the scene tools); in the editor rig.
#include "engine/scene/FieldArchive.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/ui/input/InputListener.h"

class SceneObjectsTools;

class EditorPlacementDrag : public InputListener {
public:
    engine::Ref<SceneObjectsTools> sceneTools;

    void VisitFields(engine::FieldArchive& a) override;

    // The next press drags a new object of `asset` in.
    void Arm(EditorObjectAsset* asset);
    bool armed() const { return static_cast<bool>(m_asset); }
    SceneEditorObject* lastPlaced() const { return m_lastPlaced.get(); }

    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

private:
    void EndDrag();

    engine::Ref<EditorObjectAsset> m_asset;
    int m_currentPressedID = -1;
    engine::Ref<SceneEditorObject> m_instantiated;
    engine::Ref<SceneEditorObject> m_lastPlaced;
};
