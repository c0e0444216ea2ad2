#pragma once
// The background panel that several screens share (shown by the states that list it). One
// instance, published when it is initialised; lives with the UI's scene.
#include "game/ui/UIGroup.h"

namespace UISystem {

class CommonBG : public UIGroup {
public:
    void Init() override;
    static CommonBG* instance() { return s_instance; }
    static bool isVisible() { return s_instance && s_instance->uiShow; }

protected:
    void OnDestroyed() override;

private:
    static inline CommonBG* s_instance = nullptr;
};

} // namespace UISystem
