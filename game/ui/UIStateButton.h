#pragma once
// A button that asks for a UI state when clicked (menu entries). With `panelButton` set it hands
// that id to the panel it belongs to instead ("close" on an added screen). Sits on the button's
// own scene object and lives with it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/UIStateTypes.h"

#include <string>

namespace UISystem {

class UIStateButton : public engine::Component {
public:
    UIStateID state = UIStateID::undef;
    UIStateStyle style = UIStateStyle::standard;
    std::string panelButton;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;

private:
    engine::Subscription m_click;
};

} // namespace UISystem
