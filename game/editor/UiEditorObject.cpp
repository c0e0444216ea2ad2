/*
 * Shows the state of one list entry by switching its frame object and the opacity of its canvas
 * group. The lasting selection is kept in selectedInScene, so a drag can borrow the frame and give
 * it back. The start point's entry adds tutorial handling on selection and on placement.
 */
#include "game/editor/UiEditorObject.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/TutorialManager.h"

void UiEditorObject::VisitFields(engine::FieldArchive& a) {
    EditorObject::VisitFields(a);
    a("backgroungImage", backgroungImage);
    a("assetDecoImage", assetDecoImage);
    a("assetTypeImage", assetTypeImage);
    a("frameSelectImage", frameSelectImage);
    a("assetName", assetName);
    a("IsLocked", IsLocked);
}

void UiEditorObject::ShowFrame(bool show) {
    if (engine::GameObject* frame = frameSelectImage.get()) frame->SetActive(show);
}

void UiEditorObject::SetSelected(bool value) {
    selectedInScene = value;
    ShowFrame(value);
}

void UiEditorObject::SetSelectedDrag(bool value) {
    // The end of a drag does not take the frame from a selected entry: false with selectedInScene
    // true keeps it on.
    ShowFrame(value || selectedInScene);
}

void UiEditorObject::SetLocked(bool value) {
    IsLocked = value;
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = value ? 0.5f : 1.0f;
}

void SpawnUIEditorObject::VisitFields(engine::FieldArchive& a) {
    UiEditorObject::VisitFields(a);
    a("spawnTutorial", spawnTutorial);
    a("onAfterSpawnTutorial", onAfterSpawnTutorial);
}

void SpawnUIEditorObject::SetSelected(bool value) {
    UiEditorObject::SetSelected(value);
    if (!value) return;
    // A hint that is not open is left alone, so selecting the entry early does not complete it.
    if (UISystem::TutorialStep* step = spawnTutorial.get(); step && step->IsOpen()) step->SetCompleted();
}

void SpawnUIEditorObject::OnAssetPlaced() {
    if (UISystem::TutorialStep* step = onAfterSpawnTutorial.get())
        UISystem::TutorialManager::Offer(world(), step);
}
