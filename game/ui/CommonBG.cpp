/*
 * Publishes the panel on Init; only the published panel's destruction clears the pointer.
 */
#include "game/ui/CommonBG.h"

namespace UISystem {

void CommonBG::Init() {
    s_instance = this;
    UIGroup::Init();
}

void CommonBG::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
}

} // namespace UISystem
