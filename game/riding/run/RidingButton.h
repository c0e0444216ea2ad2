#pragma once
// RidingButton: one of the riding screen's hold buttons (move, brake, jump). Pressing and
// releasing it drives the horse's input on the riding screen. A component on the button widget
// (with a graphic to catch the touch); lives with the screen.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/UiEvents.h"

#include <string>

class Controller;

class RidingButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    // Authored: "move", "brake" or "jump"; the input, else the one up the hierarchy.
    std::string action = "move";
    engine::Ref<Controller> controller;

    void VisitFields(engine::FieldArchive& a) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    void Press();
    void Release();

private:
    Controller* Input();
    bool m_held = false;
};
