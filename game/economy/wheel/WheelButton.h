#pragma once
// The stable screen's wheel button: opens the wheel of fortune (and with it the booster panel)
// and wears a "free" badge while the free spin is due, so a child sees at a glance that the wheel
// has a present waiting. It stands in for the event button of the in-game bar until that row
// exists. On the button's object in the stable screen; owned by its scene.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class WheelButton : public engine::Component {
public:
    // Authored: the badge shown while the free spin is due.
    engine::Ref<engine::GameObject> badge;

    void VisitFields(engine::FieldArchive& a) override;
    void OnClick();

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Subscription m_click;
};
