/*
 * Keeps what a pointer widget shows in step with its state. Pointer, enable and switch events
 * change m_pressed or m_interactable and then call UpdateTint, which recomputes interactivity and
 * pushes colour and sprite to the target graphic. OnFrame catches changes that come without such
 * an event, by comparing with the value UpdateTint last recorded.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    m_interactable = on;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform& Selectable::rectTransform() const {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    UpdateTint();
}

// Clears the press without asking IsInteractable, so a widget switched off while held does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    UpdateTint();
}

void Selectable::OnCreated() {
    rectTransform();
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnabled() {
    UpdateTint();
}

void Selectable::OnDisabled() {
    m_pressed = false;
    UpdateTint();
}

void Selectable::OnFrame() {
    // Canvas groups above may have changed interactivity.
    if (IsInteractable() != m_lastShownInteractable) UpdateTint();
}

void Selectable::UpdateTint() {
    m_lastShownInteractable = IsInteractable();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!pressedSprite.empty())
        if (auto* image = dynamic_cast<Image*>(g)) {
            const bool showPressed = m_pressed && m_lastShownInteractable;
            // The swap runs once per press, so a later update does not overwrite m_releasedSprite
            // with the pressed sprite. On release the old sprite returns only if pressedSprite is
            // still shown; one assigned meanwhile stays.
            if (showPressed && !m_showsPressedSprite) {
                m_releasedSprite = image->sprite;
                image->sprite = pressedSprite;
            } else if (!showPressed && m_showsPressedSprite && image->sprite == pressedSprite) {
                image->sprite = m_releasedSprite;
            }
            m_showsPressedSprite = showPressed;
        }
    if (!tint) {
        g->SetTint(Color{});
        return;
    }
    const Color& c = !m_lastShownInteractable ? disabledColor : (m_pressed ? pressedColor : normalColor);
    g->SetTint(c);
}

void Selectable::VisitFields(FieldArchive& a) {
    bool on = m_interactable;
    a("interactable", on);
    // No tint update here: OnFrame sees the difference and repaints.
    if (a.reading()) m_interactable = on;
    a("targetGraphic", targetGraphic);
    a("tint", tint);
    a("normalColor", normalColor);
    a("pressedColor", pressedColor);
    a("disabledColor", disabledColor);
    a("pressedSprite", pressedSprite);
}

} // namespace engine
