#pragma once
// A clickable widget: raises onClick for a click (or a submit) while active and interactable.
// Listeners subscribe with onClick.Subscribe and keep the Subscription; onClick.Clear() removes
// them all.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    // Clicks the button as a pointer would; false (and nothing raised) when it cannot be clicked.
    bool Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
};

} // namespace engine
