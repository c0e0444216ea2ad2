/*
 * Pages between linked panels. OnNext and OnPrevious set the slide parameters on this panel and
 * its neighbour, then ask UIManager for the neighbour's state. Show later clears the neighbours'
 * parameters.
 */
#include "game/ui/Switchable.h"

#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/ui/UIGroupAnimator.h"
#include "game/ui/UIManager.h"

namespace UISystem {

void Switchable::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("uiState", uiState);
    a("previous", previous);
    a("next", next);
}

void Switchable::SetSwitch(bool switching, bool forward) const {
    SetAnimatorBool("switch", switching);
    SetAnimatorBool("next", forward);
}

void Switchable::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                      const std::vector<std::string>& parameters) {
    if (show) {
        // Clearing the neighbours' leftover flags keeps a past paging step from affecting their
        // next change. This panel's own flags stay, as its own slide may still depend on them.
        if (Switchable* p = previous.get()) p->SetSwitch(false, false);
        if (Switchable* n = next.get()) n->SetSwitch(false, false);
    }
    UIGroup::Show(show, newState, lastState, instant, parameters);
}

void Switchable::OnClose() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    // Closing is not paging, so the slide flags are cleared before the state changes.
    SetSwitch(false, false);
    UIManager::SetState(UIManager::currentGamestate(), UIStateStyle::standard);
}

void Switchable::OnNext() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    Switchable* n = next.get();
    // At the end of the row a press only makes the click sound.
    if (!n) return;
    // Both panels get the same direction before the state changes, so the leaving and the arriving
    // one agree.
    SetSwitch(true, true);
    n->SetSwitch(true, true);
    UIManager::SetState(n->uiState, UIStateStyle::standard);
}

void Switchable::OnPrevious() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    Switchable* p = previous.get();
    if (!p) return;
    // Switching with forward false is the backward slide.
    SetSwitch(true, false);
    p->SetSwitch(true, false);
    UIManager::SetState(p->uiState, UIStateStyle::standard);
}

void Switchable::OnButton(const std::string& id) {
    if (id == "close")
        OnClose();
    else if (id == "next")
        OnNext();
    else if (id == "previous")
        OnPrevious();
    else
        UIGroup::OnButton(id);
}

} // namespace UISystem
