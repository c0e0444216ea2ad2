/*
 * Reacts to the stable screen: showing it starts the sound loops, and its buttons lead to the
 * courses, the care station or the start menu. The buttons are told apart by their id string, and
 * an id not handled here goes on to UIGroup.
 */
#include "game/horses/UIPaddock.h"

#include "game/horses/CareStation.h"
#include "game/horses/Facility.h"
#include "game/horses/StableLinks.h"
#include "game/ui/UIManager.h"

void UIPaddock::Show(bool show, UISystem::UIStateID, UISystem::UIStateID, bool,
                     const std::vector<std::string>&) {
    if (!show || uiShow) return;
    StableLinks::PlayLoop(world(), "atmoPaddock", true);
    StableLinks::PlayLoop(world(), "mainTheme", true);
    StableLinks::SetHudReducedMode(world(), false);
}

void MainScreenButtons::Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState,
                             bool instant, const std::vector<std::string>&) {
    // The request's parameters are not handed on; the group receives an empty list.
    UIGroup::Show(show, newState, lastState, instant, {});
}

void MainScreenButtons::OnButton(const std::string& id) {
    using StableLinks::MainSceneButton;
    if (id == "challenge") {
        StableLinks::GroupEvent("show_challenge_map_by_button", MainSceneButton::challenge);
        Facility::StartParcour(false);
    } else if (id == "editor") {
        StableLinks::GroupEvent("show_editor_map_by_button", MainSceneButton::editor);
        Facility::StartParcour(true);
    } else if (id == "home") {
        // The way back to the start menu that the back key offers, as a button a child sees.
        if (!UISystem::UIManager::IsTransitionActive())
            UISystem::UIManager::SetState(UISystem::UIStateID::start, UISystem::UIStateStyle::standard);
    } else if (id == "care") {
        StableLinks::GroupEvent("entered_care_station_by_button", MainSceneButton::care);
        // The event above is sent even when there is no care station to open.
        if (CareStation* station = Facility::GetCareStation()) station->OnClick(nullptr);
    } else {
        UIGroup::OnButton(id);
    }
    // Reached from every branch, so the click also sounds when "home" is ignored during a
    // transition.
    StableLinks::PlaySound(world(), "buttonClick");
}
