#pragma once
// A panel that is added over the current screen (an additive state such as the world map) and
// so is not hidden by the state it was added to: it closes itself, from its close button or the
// back button. Lives on its panel object below the UI manager.
#include "game/ui/UIGroup.h"

namespace UISystem {

class OverlayGroup : public UIGroup {
public:
    // Hides this panel and leaves the current state as it is.
    void Close();
    bool OnBack() override;
    void OnButton(const std::string& id) override;
};

} // namespace UISystem
