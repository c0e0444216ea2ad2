/*
 * Turns touches on one button into calls on the horse's Controller, and draws the button's pressed
 * look. Press and Release change the input and the held flag; OnFrame works out the look from that
 * flag and from what the horse is doing, so a button can look pressed without a finger on it.
 */
#include "game/riding/run/RidingButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"

void RidingButton::VisitFields(engine::FieldArchive& a) {
    a("action", action);
    a("controller", controller);
    a("pressedSprite", pressedSprite);
}

// The authored controller wins, and the search up the hierarchy is the fallback. The result may be
// null, which the callers check.
Controller* RidingButton::Input() {
    if (Controller* c = controller.get()) return c;
    return GetComponentInParent<Controller>();
}

void RidingButton::OnPointerDown(engine::PointerEventData&) {
    Press();
}

void RidingButton::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void RidingButton::Press() {
    Controller* input = Input();
    if (!input) {
        engine::Log::Warning("RidingButton: no Controller for " + gameObject().name());
        return;
    }
    // Set only once a controller is found, so a failed press leaves nothing for Release to end.
    m_held = true;
    if (action == "move")
        input->ExternalMove();
    else if (action == "brake")
        input->ExternalBrake();
    else if (action == "jump")
        input->ExternalJump(true);
    else
        engine::Log::Warning("RidingButton: unknown action " + action + " on " + gameObject().name());
}

void RidingButton::Release() {
    // RidingUI releases its buttons when it hides the controls, held or not. Without this check an
    // untouched brake button would end a movement it had not started.
    if (!m_held) return;
    m_held = false;
    Controller* input = Input();
    if (!input) return;
    // A jump press stays until the horse reads it; only the held movement ends here.
    if (action == "move" || action == "brake") input->EndExternalMove();
}

void RidingButton::OnFrame() {
    const ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    const PlayerController* horse =
        manager ? dynamic_cast<const PlayerController*>(manager->playerController.get()) : nullptr;
    const Controller* input = Input();
    bool pressed = m_held;
    if (horse && horse->enabled() && input) {
        // Speeds up to 0.05 count as standing, and a negative Move is braking, so the move and
        // brake buttons do not both light up from the horse's state.
        const bool running = horse->CurrentSpeed > 0.05f && input->Move >= 0.0f;
        if (action == "move") pressed = pressed || running;
        if (action == "brake") pressed = pressed || input->Move < 0.0f;
    }
    if (pressed == m_looksPressed) return;
    m_looksPressed = pressed;
    auto* image = GetComponent<engine::Image>();
    // The look starts as released, so the first change is towards pressed and the image still has
    // its own colour and picture when they are stored here.
    if (image && !m_haveColour) {
        m_colour = image->color();
        m_sprite = image->sprite;
        m_haveColour = true;
    }
    if (image && !pressedSprite.empty()) image->sprite = pressed ? pressedSprite : m_sprite;
    if (image) {
        const engine::Color c = m_colour;
        // Darkened from the stored colour, not the current one, so repeated presses do not add up:
        // 1.0 becomes 0.72 and returns to 1.0. Alpha is kept.
        image->SetColor(pressed ? engine::Color{c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a} : c);
    }
    const float s = pressed ? 0.93f : 1.0f;
    transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
}
