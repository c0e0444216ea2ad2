#pragma once
// UIPaddock: the paddock's screen hook. Every time the in-game screen over the stable is asked to
// show, the paddock's atmosphere and the main theme start (fading in) and the in-game bar leaves
// its reduced mode. It never marks itself shown, so each request starts them again; hiding does
// nothing. MainScreenButtons: the stable screen's shortcut buttons (care, challenge
// courses, own courses), which lead where the facilities do, and home to the start menu.
// UI groups below the UI manager.
#include "game/ui/UIGroup.h"

class UIPaddock : public UISystem::UIGroup {
public:
    UIPaddock() { onBackPrio = -1; }
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
};

class MainScreenButtons : public UISystem::UIGroup {
public:
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    void OnButton(const std::string& id) override;
};
