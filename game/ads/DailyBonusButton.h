#pragma once
// The daily bonus on the in-game bar: a video button with a coin that stands there while the
// daily bonus is offered, and asks whether to watch the video when tapped.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class DailyBonusButton : public engine::Component {
public:
    // Authored: the button shown while the bonus is offered.
    engine::Ref<engine::Button> button;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    engine::Subscription m_click;
};
