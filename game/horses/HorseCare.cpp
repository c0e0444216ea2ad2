/*
 * Drives the care screen around one mini-game at a time. A button picks the panel mode and the
 * help animation, then asks the care station to start the care. Progress, help and end come back
 * through static IHorseCare events, so the mini-games need no reference to this screen. The end
 * event restores the buttons and the horseCare state.
 */
#include "game/horses/HorseCare.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/horses/CareStation.h"
#include "game/horses/Facility.h"
#include "game/horses/IHorseCare.h"
#include "game/horses/StableLinks.h"
#include "game/ui/UIManager.h"

using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;

void HorseCare::CareHelp::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("animator", animator);
}

void HorseCare::OnCreated() {
    UIGroup::OnCreated();
    s_instance = this;
    // The handlers capture this object while the events are static, so OnDestroyed has to clear
    // the subscriptions.
    m_events += IHorseCare::OnHorseCareEnded.Subscribe([this] { OnCurrentCareFinished(); });
    m_events += IHorseCare::OnHorseCareProgress.Subscribe([this](float v) { OnHorseCareProgress(v); });
    m_events += IHorseCare::OnShowHelp.Subscribe([this](bool show) { ShowHelp(show); });
}

void HorseCare::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
    m_events.Clear();
}

void HorseCare::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                     const std::vector<std::string>& parameters) {
    // The mode is chosen only when a hidden screen opens with no care running, so a state change
    // during a care keeps its panel. Any parameter opens the screen with both panels hidden. The
    // test comes before the base call, which may change uiShow.
    if (show && !uiShow && !IsCaring()) SetMode(parameters.empty() ? Mode::buttons : Mode::hidden);
    UIGroup::Show(show, newState, lastState, instant, parameters);
}

// The animator is optional, and the panels are switched whether or not it exists. Mode hidden
// turns both off, and entering progress empties the bar.
void HorseCare::SetMode(Mode m) {
    mode = m;
    if (engine::Animator* a = GetComponent<engine::Animator>();
        a && a->hasController() && a->HasParameter("mode"))
        a->SetInt("mode", static_cast<int>(m));
    if (engine::GameObject* b = buttonsPanel.get()) b->SetActive(m == Mode::buttons);
    if (engine::GameObject* p = progressPanel.get()) p->SetActive(m == Mode::progress);
    if (m == Mode::progress) OnHorseCareProgress(0.0f);
}

float HorseCare::progress() const {
    const engine::Scrollbar* bar = progressScrollRect.get();
    // The bar's size is the only store of the progress, so without a bar the answer is 0.
    return bar ? bar->size() : 0.0f;
}

void HorseCare::OnHorseCareProgress(float value) {
    // Values outside 0 to 1 are clamped: 1.2 fills the bar and -0.1 empties it.
    if (engine::Scrollbar* bar = progressScrollRect.get()) bar->SetSize(engine::Clamp01(value));
}

void HorseCare::OnButton(const std::string& id) {
    UIGroup::OnButton(id);
    if (id == "worldmap") {
        OnBtnWorldMap();
        StableLinks::PlaySound(world(), "buttonClick");
        return;
    }
    if (id == "back") {
        OnBack();
        return;
    }
    if (id == "coiffe" || id == "deco") {
        // The decoration screens come later; the station keeps the player here meanwhile.
        engine::Log::Info("HorseCare: decoration is not available yet");
    } else if (id == "brush" || id == "stroke" || id == "treat") {
        // A second tap while a care runs is dropped here, before it can change the mode or start
        // another one.
        if (IsCaring()) return;
        // A treat shows no progress bar, so both panels go away for it.
        SetMode(id == "treat" ? Mode::hidden : Mode::progress);
        UIManager::SetState(UIStateID::horseCareMinigame, UIStateStyle::standard);
    }
    // The first entry with this id wins. Without a match the pointer keeps its value, which is
    // null once the previous care has finished.
    for (const CareHelp& h : helpObjects)
        if (h.id == id) {
            currentCareHelpAnimator = h.animator.get();
            break;
        }
    StableLinks::SetHudReducedMode(world(), true);
    CareStation* station = Facility::GetCareStation();
    // The station may be missing or may start nothing; the pointer is then null, and the icon and
    // bar stay as they are.
    currentCareObject = station ? station->StartCare(id) : nullptr;
    if (currentCareObject) {
        if (engine::Image* icon = iconCare.get()) icon->sprite = currentCareObject->careIcon;
        OnHorseCareProgress(0.0f);
    }
    StableLinks::PlaySound(world(), "buttonClick");
}

void HorseCare::SetHelpShown(engine::GameObject* helper, bool show) {
    if (!helper) return;
    // A helper whose animator has a "show" parameter is faded by that flag and stays active; any
    // other helper is simply switched on or off.
    if (auto* a = helper->GetComponent<engine::Animator>();
        a && a->hasController() && a->HasParameter("show"))
        a->SetBool("show", show);
    else
        helper->SetActive(show);
}

// The help is hidden before its pointer is dropped, since the pointer is the only way to reach it
// here. With the care pointer cleared, Back leaves the station instead of ending a care.
void HorseCare::OnCurrentCareFinished() {
    currentCareObject = nullptr;
    SetHelpShown(currentCareHelpAnimator, false);
    currentCareHelpAnimator = nullptr;
    Reset();
    SetMode(Mode::buttons);
    StableLinks::SetHudReducedMode(world(), false);
    UIManager::SetState(UIStateID::horseCare, UIStateStyle::standard);
}

// Back works in two steps: during a care it ends only the care, and the next press leaves the
// station and returns to ingame. The care pointer is not cleared here but in
// OnCurrentCareFinished. A hidden screen returns false and leaves the press unhandled.
bool HorseCare::OnBack() {
    if (!uiShow) return false;
    if (IHorseCare* care = currentCareObject) {
        care->OnEnd(false);
        return true;
    }
    if (CareStation* station = Facility::GetCareStation()) station->OnLeave();
    UIManager::SetState(UIStateID::ingame, UIStateStyle::standard);
    return true;
}

void HorseCare::OnBtnWorldMap() {
    StableLinks::GroupEvent("show_challenge_map_by_care");
    StableLinks::SetCourseCustomMode(false);
    UIManager::SetState(UIStateID::worldMap, UIStateStyle::additive);
}

void HorseCare::ShowHelp(bool show) {
    SetHelpShown(currentCareHelpAnimator, show);
    // The event needs the care's id, so it is sent only when help appears during a care, not when
    // it is hidden.
    if (show && currentCareObject) StableLinks::GroupEvent("show_help", "care_type", currentCareObject->id);
    engine::Log::Info(std::string("ShowHelp ") + (show ? "True" : "False"));
}

void HorseCare::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("iconCare", iconCare);
    a("progressScrollRect", progressScrollRect);
    a("helpObjects", helpObjects);
    a("buttonsPanel", buttonsPanel);
    a("progressPanel", progressPanel);
}
