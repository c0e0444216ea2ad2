#pragma once
// A panel that stands for one UI state and knows its neighbours, so "next" and "previous"
// buttons page through a row of screens (the panel slides as its controller's "switch" and
// "next" parameters say). Lives on a panel object below the UI manager like any other panel.
#include "engine/core/Object.h"
#include "game/ui/UIGroup.h"

namespace UISystem {

class Switchable : public UIGroup {
public:
    UIStateID uiState = UIStateID::undef;
    engine::Ref<Switchable> previous;
    engine::Ref<Switchable> next;

    void VisitFields(engine::FieldArchive& a) override;
    using UIGroup::Show;
    void Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    void OnClose();
    void OnNext();
    void OnPrevious();
    void OnButton(const std::string& id) override;

private:
    void SetSwitch(bool switching, bool forward) const;
};

} // namespace UISystem
