#pragma once
// EditorObjectSelectedMenu: the small menu shown while an obstacle is selected on the editor
// screen: move, turn, delete (not for the start point) and deselect. The move and turn buttons
// light up for the active tool. It stands at a fixed place at the screen's edge, so it never hides
// the obstacle under the finger. On the editor screen (UI); the screen passes its buttons on.
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"
#include "game/editor/SceneObjectsTools.h"

class ObjectListTools;

class EditorObjectSelectedMenu : public engine::Component, public ISelectedObjectMenu {
public:
    engine::Ref<InputListenersBehaviour> listenerHandler;
    engine::Ref<SceneObjectsTools> sceneTools;
    engine::Ref<ObjectListTools> objectsListTools;
    engine::Ref<engine::GameObject> MoveButton;
    engine::Ref<engine::GameObject> RotateButton;
    engine::Ref<engine::GameObject> btnDelete;
    // The part that is shown while open (this object when unset).
    engine::Ref<engine::GameObject> shownPart;
    float selectionTransitionTime = 0.2f;
    engine::Color selectedColor{1.0f, 0.82f, 0.24f, 1.0f};
    engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};

    void VisitFields(engine::FieldArchive& a) override;

    void SetTarget(SceneEditorObject* target) override;
    void OpenMenu();
    void CloseMenu();
    void OnMoveClicked();
    void OnRotateClicked();
    void OnDeleteClicked();
    void OnDeselectClicked();

    bool isOpen() const { return m_open; }
    SceneEditorObject* target() const { return m_target.get(); }

protected:
    void OnFrame() override;

private:
    void CancelClaims();
    void FadeTo(engine::GameObject* button, const engine::Color& color);
    void Click();

    engine::Ref<SceneEditorObject> m_target;
    bool m_open = false;
    struct Fade {
        engine::Ref<engine::GameObject> button;
        engine::Color from, to;
        float t = 1.0f;
    };
    Fade m_fades[2];
};
