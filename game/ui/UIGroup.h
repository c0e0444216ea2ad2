#pragma once
// Base of every screen panel (start menu, in-game screen, popup layer ...). A panel is shown and
// hidden only by the UI manager as states change; it fades through its animation controller and
// reports back through animation notices when it has arrived or left. Panels live on scene
// objects below the UI manager and are owned by their scene; the manager finds them when it
// starts. Subclasses override Show to read the new state and its parameters (and call this
// base), OnBack to take the back button, and OnButton for their buttons.
//
// One-time initialisation (Init) belongs to the game state's pass over all global components;
// until that exists the UI manager runs it for every panel it finds. It is guarded, so a second
// call does nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/UIStateTypes.h"
#include "game/ui/UIAnimEvents.h"

#include <string>
#include <vector>

namespace UISystem {

class UIGroupAnimator;

class UIGroup : public engine::Component, public IAnimEventsListener {
public:
    // Authored: the panel's controller (the one on this object when not set) and its back
    // priority (lower goes first, -1 after all others).
    engine::Ref<UIGroupAnimator> animator;
    int onBackPrio = -1;

    // Run time.
    bool uiShow = false;   // told to be visible
    bool uiActive = false; // (still) on screen, as the controller reported
    UIStateID prevState = UIStateID::undef;
    bool baseInit = false;

    void VisitFields(engine::FieldArchive& a) override;

    virtual void Init();
    virtual void OnButton(const std::string& id);
    virtual void Reset() {}
    virtual void ResetAnimator();
    virtual void Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                      const std::vector<std::string>& parameters);
    void OnAnimEvent(UIAnimEventType type) override { OnAnimEvent(type, false); }
    virtual void OnAnimEvent(UIAnimEventType type, bool instant);
    virtual bool OnBack() { return false; }

    // Back order: equal priorities 0; -1 goes after any other; else the lower first.
    static int OnBackCompare(const UIGroup& a, const UIGroup& b);

    UIGroupAnimator* Animator() const;

protected:
    void OnCreated() override;
    // Catches a fade that ended without its notice (a missed message).
    void OnFrame() override;
    void SetAnimatorBool(const char* name, bool value) const;

private:
    bool m_alphaHooked = false;
};

} // namespace UISystem
