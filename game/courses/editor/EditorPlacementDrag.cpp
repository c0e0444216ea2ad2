/*
 * Follows one touch from press to release and turns it into one new placed object. Arm sets the
 * template, OnPressDown claims the touch's id, OnPressed creates the object on its first call and
 * hands movement to the scene tools, and OnReleased records the creation. Release and cancel both
 * end in EndDrag, so each drag needs its own Arm.
 */
#include "game/courses/editor/EditorPlacementDrag.h"

#include "game/courses/editor/EditorCommands.h"
#include "game/courses/editor/SceneObjectsTools.h"

void EditorPlacementDrag::VisitFields(engine::FieldArchive& a) {
    a("sceneTools", sceneTools);
}

void EditorPlacementDrag::Arm(EditorObjectAsset* asset) {
    m_asset = asset;
}

bool EditorPlacementDrag::OnPressDown(const InputData& input) {
    // An id of 0 or more means a touch is already dragging, so a second finger is turned away.
    if (!m_asset || m_currentPressedID >= 0) return false;
    m_currentPressedID = input.InputID();
    return true;
}

bool EditorPlacementDrag::OnPressed(const InputData& input) {
    if (m_currentPressedID < 0 || input.InputID() != m_currentPressedID) return false;
    SceneObjectsTools* tools = sceneTools.get();
    if (!tools) return false;
    if (!m_instantiated) {
        m_instantiated = SceneObjectsTools::CreateSceneObject(m_asset.get(), engine::Vec3(0.0f),
                                                              engine::QuatIdentity(), -1, false);
        if (!m_instantiated) return false;
        // The tool and the selection must be set before the OnPressed call below, which then
        // already moves the new object.
        tools->SetTool(SceneObjectsTools::ToolType::Translation);
        tools->ForceSelectSceneObj(m_instantiated.get(), input);
    }
    tools->OnPressed(input);
    return false;
}

bool EditorPlacementDrag::OnReleased(const InputData& input) {
    if (m_currentPressedID < 0 || input.InputID() != m_currentPressedID) return false;
    // A tap without a move has created nothing: it records no command but still disarms the drag.
    if (SceneEditorObject* placed = m_instantiated.get()) {
        EditorCommands::AddCommand(
            std::make_unique<CreateDeleteCommand>(*placed, m_asset.get(), false, false));
        if (SceneObjectsTools* tools = sceneTools.get()) tools->ForgetPressed();
        m_lastPlaced = placed;
    }
    EndDrag();
    return true;
}

void EditorPlacementDrag::CancelInput() {
    // No creation command exists before the release, so cancelling only has to delete the object.
    if (SceneEditorObject* placed = m_instantiated.get()) SceneObjectsTools::DeleteSceneObj(placed, false);
    EndDrag();
}

void EditorPlacementDrag::EndDrag() {
    m_instantiated = nullptr;
    m_currentPressedID = -1;
    m_asset = nullptr;
}
