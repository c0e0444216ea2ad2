/*
 * Opens and closes the selected-object menu, turns its button clicks into calls on
 * SceneObjectsTools, and fades the move and turn buttons between two colours. SetTarget drives it:
 * a target opens the menu with the buttons coloured for the active tool, and null closes it. A
 * click handler first drops the pointer claims, then changes the tool or the selection, then plays
 * the click sound. FadeTo only records a fade in m_fades, and OnFrame carries it forward.
 */
#include "game/editor/EditorObjectSelectedMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/editor/ObjectListTools.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>

using Tool = SceneObjectsTools::ToolType;
namespace Widgets = UISystem::UiWidgetAccess;

void EditorObjectSelectedMenu::VisitFields(engine::FieldArchive& a) {
    a("listenerHandler", listenerHandler);
    a("sceneTools", sceneTools);
    a("objectsListTools", objectsListTools);
    a("MoveButton", MoveButton);
    a("RotateButton", RotateButton);
    a("btnDelete", btnDelete);
    a("shownPart", shownPart);
    a("selectionTransitionTime", selectionTransitionTime);
    a("selectedColor", selectedColor);
    a("normalColor", normalColor);
}

// Slot 0 belongs to the move button and slot 1 to any other, so a new fade replaces the running
// one of the same button. It starts from the colour the button has now, so a fade interrupted
// halfway turns back without a jump.
void EditorObjectSelectedMenu::FadeTo(engine::GameObject* button, const engine::Color& color) {
    if (!button) return;
    Fade& f = button == MoveButton.get() ? m_fades[0] : m_fades[1];
    f.button = button;
    f.from = Widgets::GetColor(button);
    f.to = color;
    // With no transition time the fade is born finished: the colour is set here and OnFrame skips
    // it.
    f.t = selectionTransitionTime > 0.0f ? 0.0f : 1.0f;
    if (f.t >= 1.0f) Widgets::SetColor(button, color);
}

void EditorObjectSelectedMenu::SetTarget(SceneEditorObject* target) {
    m_target = target;
    if (!target) {
        FadeTo(MoveButton.get(), normalColor);
        FadeTo(RotateButton.get(), normalColor);
        CloseMenu();
        return;
    }
    // OnDeleteClicked reads this same flag, so the start point is protected there too.
    Widgets::SetInteractable(btnDelete.get(), !target->isPlayerSpawn());
    OpenMenu();
}

void EditorObjectSelectedMenu::OpenMenu() {
    const SceneObjectsTools* tools = sceneTools.get();
    // Without tools this counts as no active tool, and both buttons go back to normal.
    const Tool tool = tools ? tools->CurrentActiveTool() : Tool::None;
    if (tool == Tool::Translation) {
        FadeTo(MoveButton.get(), selectedColor);
        FadeTo(RotateButton.get(), normalColor);
    } else if (tool == Tool::Rotation) {
        FadeTo(MoveButton.get(), normalColor);
        FadeTo(RotateButton.get(), selectedColor);
    } else if (tool == Tool::None) {
        FadeTo(MoveButton.get(), normalColor);
        FadeTo(RotateButton.get(), normalColor);
    }
    m_open = true;
    (shownPart ? shownPart.get() : &gameObject())->SetActive(true);
}

void EditorObjectSelectedMenu::CloseMenu() {
    m_open = false;
    (shownPart ? shownPart.get() : &gameObject())->SetActive(false);
}

void EditorObjectSelectedMenu::CancelClaims() {
    InputListenersBehaviour* router = listenerHandler.get();
    if (!router) return;
    router->CancelLocker(sceneTools.get());
    router->CancelLocker(objectsListTools.get());
}

void EditorObjectSelectedMenu::Click() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

void EditorObjectSelectedMenu::OnMoveClicked() {
    // The claims go before the tool changes, so that neither tool still holds a finger while the
    // other takes over.
    CancelClaims();
    SceneObjectsTools* tools = sceneTools.get();
    if (!tools) return;
    // The button is a toggle: a click while Translation is active returns to None, and a click
    // while Rotation is active switches straight to Translation and swaps the two colours.
    if (tools->CurrentActiveTool() == Tool::Translation) {
        tools->SetTool(Tool::None);
        FadeTo(MoveButton.get(), normalColor);
    } else {
        tools->SetTool(Tool::Translation);
        FadeTo(MoveButton.get(), selectedColor);
        FadeTo(RotateButton.get(), normalColor);
    }
    Click();
}

void EditorObjectSelectedMenu::OnRotateClicked() {
    CancelClaims();
    SceneObjectsTools* tools = sceneTools.get();
    if (!tools) return;
    if (tools->CurrentActiveTool() == Tool::Rotation) {
        tools->SetTool(Tool::None);
        FadeTo(RotateButton.get(), normalColor);
    } else {
        tools->SetTool(Tool::Rotation);
        FadeTo(RotateButton.get(), selectedColor);
        FadeTo(MoveButton.get(), normalColor);
    }
    Click();
}

void EditorObjectSelectedMenu::OnDeleteClicked() {
    if (!Widgets::IsInteractable(btnDelete.get())) return;
    CancelClaims();
    if (SceneObjectsTools* tools = sceneTools.get()) tools->DeleteCurrentSelected();
    Click();
}

void EditorObjectSelectedMenu::OnDeselectClicked() {
    CancelClaims();
    if (SceneObjectsTools* tools = sceneTools.get()) tools->DeselectCurrentSelected();
    Click();
}

void EditorObjectSelectedMenu::OnFrame() {
    const float dt = time().frameDeltaTime();
    for (Fade& f : m_fades) {
        engine::GameObject* button = f.button.get();
        if (!button || f.t >= 1.0f) continue;
        // With 0.2 s and frames of 0.05 s, t runs 0.25, 0.5, 0.75, 1. The lower bound keeps the
        // division valid if the time is set to zero during a fade.
        f.t = std::min(1.0f, f.t + dt / std::max(selectionTransitionTime, 1e-3f));
        const float t = f.t;
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        Widgets::SetColor(button, {mix(f.from.r, f.to.r), mix(f.from.g, f.to.g), mix(f.from.b, f.to.b),
                                   mix(f.from.a, f.to.a)});
    }
}
