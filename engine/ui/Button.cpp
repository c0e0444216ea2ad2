/*
 * Click and submit share Press, and only a press that raised onClick uses the event.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(PointerEventData& data) {
    if (Press()) data.Use();
}

void Button::OnSubmit(BaseEventData& data) {
    if (Press()) data.Use();
}

} // namespace engine
