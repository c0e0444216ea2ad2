#pragma once
// UiEditorObject: one entry of the editor screen's obstacle list: the picture of the obstacle a
// child drags out of it, a frame while it is pressed or while its obstacle is the selected one,
// and half opacity while it is locked. SpawnUIEditorObject is the start point's entry, which also
// moves the editor's first-time hints on. Lives in the list content of a location
// ("ItemsLists/<location>"), made by EditorObjectsList.
#include "engine/scene/FieldArchive.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/ui/TutorialStep.h"

#include <string>

class UiEditorObject : public EditorObject {
public:
    engine::Ref<engine::GameObject> backgroungImage;
    engine::Ref<engine::GameObject> assetDecoImage;
    engine::Ref<engine::GameObject> assetTypeImage;
    engine::Ref<engine::GameObject> frameSelectImage;
    // The asset dictionary's name of the template (content cannot point at a template directly);
    // MyAsset is found from it when the list is made.
    std::string assetName;
    bool selectedInScene = false;
    bool IsLocked = false;

    void VisitFields(engine::FieldArchive& a) override;

    virtual void SetSelected(bool value);
    void SetSelectedDrag(bool value);
    void SetLocked(bool value);
    // Its template has just been placed by a drag out of the list.
    virtual void OnAssetPlaced() {}

private:
    void ShowFrame(bool show);
};

class SpawnUIEditorObject : public UiEditorObject {
public:
    engine::Ref<UISystem::TutorialStep> spawnTutorial;
    engine::Ref<UISystem::TutorialStep> onAfterSpawnTutorial;

    void VisitFields(engine::FieldArchive& a) override;
    void SetSelected(bool value) override;
    void OnAssetPlaced() override;
};
