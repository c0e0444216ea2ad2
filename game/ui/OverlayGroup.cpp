/*
 * Lets a panel laid over the current screen hide itself, on its close button or on back, with the
 * UI state passed through unchanged.
 */
#include "game/ui/OverlayGroup.h"

#include "game/ui/UIManager.h"

namespace UISystem {

void OverlayGroup::Close() {
    if (!uiShow) return;
    Show(false, UIManager::currentState(), UIManager::currentState(), false, {});
}

bool OverlayGroup::OnBack() {
    if (!uiShow) return false;
    UIGroup::OnButton("close");
    Close();
    return true;
}

void OverlayGroup::OnButton(const std::string& id) {
    UIGroup::OnButton(id);
    if (id == "close") Close();
}

} // namespace UISystem
