#pragma once
// RidingButton: one of the riding screen's hold buttons (move, brake, jump). Pressing and
// releasing it drives the horse's input on the riding screen. A component on the button widget
// (with a graphic to catch the touch); lives with the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
    // The skin's sunk picture while it looks pressed (empty: only the colour and size change).
    std::string pressedSprite;

    void VisitFields(engine::FieldArchive& a) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    void Press();
    void Release();
    // The move button looks pressed while the horse runs, so "Go" reads as what is happening;
    // the brake button while it brakes.
    bool looksPressed() const { return m_looksPressed; }

protected:
    void OnFrame() override;

private:
    Controller* Input();
    bool m_held = false;
    bool m_looksPressed = false;
    bool m_haveColour = false;
    engine::Color m_colour{1.0f};
    std::string m_sprite; // the image's own picture, back when released
};
