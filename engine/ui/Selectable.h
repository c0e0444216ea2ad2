#pragma once
// Base of the widgets a pointer operates (button, toggle, slider, input field): the interactable
// switch, the pressed state and a colour tint of its target graphic for normal, pressed and
// disabled (multiplied over the graphic's own colour, see Graphic::SetTint). Interactable only while its own
// switch is on and no canvas group above forbids it. A target image may also swap to
// `pressedSprite` while pressed (the skin's sunk button), and back to its own sprite after.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

#include <string>

namespace engine {

class Graphic;
class RectTransform;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Own switch, canvas groups and activity together: what a click requires.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }

    Ref<Graphic> targetGraphic;
    bool tint = true;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string pressedSprite; // empty: the picture stays, only the tint shows the press

    RectTransform& rectTransform() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void VisitFields(FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void UpdateTint();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_lastShownInteractable = true;
    std::string m_releasedSprite; // the target image's own sprite while the pressed one shows
    bool m_showsPressedSprite = false;
};

} // namespace engine
