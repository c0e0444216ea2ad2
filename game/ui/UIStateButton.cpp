/*
 * Sends a click on the button either to the enclosing panel or to the UI manager as a state
 * request. The handler reads the fields at click time, so values changed after creation still
 * count.
 */
#include "game/ui/UIStateButton.h"

#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/ui/UIGroup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

void UIStateButton::VisitFields(engine::FieldArchive& a) {
    a("state", state);
    a("style", style);
    a("panelButton", panelButton);
}

void UIStateButton::OnCreated() {
    m_click = UiWidgetAccess::AddClickListener(&gameObject(), [this] {
        // A set panelButton wins: state and style are ignored, no sound is played here, and
        // without a parent panel the click does nothing.
        if (!panelButton.empty()) {
            if (UIGroup* panel = GetComponentInParent<UIGroup>(true)) panel->OnButton(panelButton);
            return;
        }
        GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
        UIManager::SetState(state, style);
    });
}

} // namespace UISystem
