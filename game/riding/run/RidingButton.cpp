#include "game/riding/run/RidingButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/riding/horse/Controller.h"

void RidingButton::VisitFields(engine::FieldArchive& a) {
    a("action", action);
    a("controller", controller);
}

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
    if (!m_held) return;
    m_held = false;
    Controller* input = Input();
    if (!input) return;
    // A jump press stays until the horse reads it; only the held movement ends here.
    if (action == "move" || action == "brake") input->EndExternalMove();
}
