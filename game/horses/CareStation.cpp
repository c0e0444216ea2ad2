/*
 * Takes the player into the horse care station and back behind a screen fade. OnClick or
 * StartWithHorse sets entered and starts the camera flight and the fade; once the screen is
 * covered, Enter builds a copy of the horse template, switches the cameras and starts listening
 * for horse changes. StartCare then runs one care game until its end event, and OnLeave fades
 * again and undoes the entry. A horse shown here is taken out of the paddock and put back on a
 * change or on leaving, so it does not stand in both places.
 */
#include "game/horses/CareStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/Prefab.h"
#include "game/cameras/CamControl.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/BaseContent.h"
#include "game/horses/DisableBySavegame.h"
#include "game/horses/FacilityClickable.h"
#include "game/horses/Horse.h"
#include "game/horses/HorseCareAnimatorController.h"
#include "game/horses/Paddock.h"
#include "game/horses/StableLinks.h"
#include "game/session/Game.h"
#include "game/ui/OverlaySwitcher.h"
#include "game/ui/UIManager.h"
#include "game/ui/input/InputListenersBehaviour.h"

using UISystem::OverlaySwitcher;

void CareStation::OnCreated() {
    s_instance = this;
    if (engine::GameObject* t = horseTemplate.get()) t->SetActive(false);
}

void CareStation::OnDestroyed() {
    // A newer station may have taken the pointer over; its registration must survive this one's
    // end.
    if (s_instance == this) s_instance = nullptr;
    m_horseChanged.Reset();
}

void CareStation::OnStarted() {
    FacilityClickable::EnableAll(true);
    CollectCareObjects();
}

void CareStation::CollectCareObjects() {
    careObjects.clear();
    for (IHorseCare* care : gameObject().GetComponentsInChildren<IHorseCare>(true)) {
        careObjects.emplace_back(care);
        care->gameObject().SetActive(false);
        care->Disable();
    }
}

void CareStation::FadeIn(bool entering) {
    // Without an overlay there is nothing to wait for: the switch happens at once.
    if (!OverlaySwitcher::instance()) {
        entering ? OnFadeInEnter(true) : OnFadeInLeave(true);
        return;
    }
    // Subscribed before the fade starts, so a cover reported during FadeIn is not missed. The
    // handlers drop the subscription first, so a later fade does not enter or leave again.
    m_fade = OverlaySwitcher::OnFaded().Subscribe([this, entering](bool covered) {
        if (!covered) return;
        entering ? OnFadeInEnter(true) : OnFadeInLeave(true);
    });
    OverlaySwitcher::FadeIn();
}

CameraTarget* CareStation::GetCamTarget() {
    CamControl* control = CamControl::instance();
    return control ? const_cast<CameraTarget*>(control->FindStandardTarget(CameraTargetType::care)) : nullptr;
}

void CareStation::FlyToStation() {
    // While the screen covers, the yard camera flies to the station; leaving flies it back.
    CamControl* control = CamControl::instance();
    CameraTarget* view = GetCamTarget();
    // Without a camera control or a care target the flight is left out; the fade and the entry
    // still go on.
    if (!control || !view) return;
    prevcamMode = CamControl::mode;
    control->SetMode(camTargetMode, *view, view->timeFadeTo);
}

bool CareStation::OnClick(IClickable* clickable) {
    // Set before the fade and cleared in OnFadeInLeave, so further clicks are swallowed while the
    // fade runs and while inside.
    if (entered) return true;
    entered = true;
    DisableBySavegame::SetID("entered_care_station");
    if (clickable) {
        StableLinks::PlaySound(world(), "buttonClick");
        StableLinks::GroupEvent("entered_care_station_by_scene", StableLinks::MainSceneButton::care);
    }
    FlyToStation();
    FadeIn(true);
    return true;
}

void CareStation::StartWithHorse(const HorseInfo& info) {
    if (entered) return;
    // Keeps the address, not a copy: info must stay alive until Enter reads it, which may be after
    // the fade.
    horseInfoToSelect = &info;
    entered = true;
    StableLinks::GroupEvent("entered_care_station_by_horse");
    FlyToStation();
    FadeIn(true);
}

void CareStation::OnFadeInEnter(bool) {
    m_fade.Reset();
    OverlaySwitcher::FadeOut();
    Enter();
    UISystem::UIManager::SetState(UISystem::UIStateID::horseCare, UISystem::UIStateStyle::instant);
}

void CareStation::ShowStationHorse() {
    Game* game = Game::instance();
    engine::GameObject* tmpl = horseTemplate.get();
    const HorseInfo* selected = game ? game->selectedHorse() : nullptr;
    if (!tmpl || !selected) {
        engine::Log::Error("CareStation.Enter: no horse template or no selected horse");
        return;
    }
    engine::GameObject& copy = engine::Instantiate(*tmpl, tmpl->transform().parent());
    // The template was switched off in OnCreated, so the copy is switched on explicitly.
    copy.SetActive(true);
    Horse* horse = copy.GetComponentInChildren<Horse>(true);
    currentHorse = horse;
    if (!horse) return;
    if (HorseCareAnimatorController* care = horse->careAnimator()) care->SetSelectedState(true);
    horse->Init(*selected, OutfitStyle::selectionHorse, this);
    if (Paddock* paddock = Paddock::instance()) paddock->RemoveHorse(selected->id);
}

void CareStation::SetCamOptions(CameraOptions* options) const {
    engine::GameObject* rig = cam.get();
    if (!rig)
        if (Game* game = Game::instance()) rig = game->GetCamObject(CamType::care);
    PlayerCamera* camera = rig ? rig->GetComponentInChildren<PlayerCamera>(true) : nullptr;
    if (camera && options) camera->SetControlOptions(options, nullptr);
}

void CareStation::ApplyCareCamera() const {
    if (const Horse* horse = currentHorse.get()) SetCamOptions(horse->careCamOptions.get());
}

void CareStation::UseCareCamera(bool care) const {
    // The station's own rig (the game state's rig references belong to the first main scene).
    if (engine::GameObject* rig = cam.get()) rig->SetActive(care);
    if (CamControl* control = CamControl::instance())
        if (CamInterface* freeRig = control->cam.get()) freeRig->gameObject().SetActive(!care);
}

void CareStation::Enter() {
    FacilityClickable::EnableAll(false);
    Game* game = Game::instance();
    // Selected before the subscription below, so a selection event raised in this call does not
    // reach OnHorseChanged and the horse is built once, by ShowStationHorse.
    if (horseInfoToSelect && game) game->SelectHorse(horseInfoToSelect->horseRace, true);
    // Used for one entry: a later click on the station shows whichever horse the game has
    // selected.
    horseInfoToSelect = nullptr;
    ShowStationHorse();
    if (game) game->SetCam(CamType::care);
    UseCareCamera(true);
    ApplyCareCamera();
    m_horseChanged = Game::OnHorseSelected.Subscribe(
        [this](const HorseInfo& info, bool instant) { OnHorseChanged(info, instant); });
}

IHorseCare* CareStation::StartCare(const std::string& id) {
    IHorseCare* found = nullptr;
    for (auto& c : careObjects)
        if (IHorseCare* care = c.get(); care && care->id == id) {
            found = care;
            break;
        }
    if (!found) {
        engine::Log::Info("CareStation.StartCare: id unknown " + id);
        return nullptr;
    }
    found->Enable(currentHorse.get());
    currentCareObject = found;
    // The event carries no game, so its first raise finishes whichever one is current.
    m_careEnded = IHorseCare::OnHorseCareEnded.Subscribe([this] { OnCareFinished(); });
    return found;
}

void CareStation::OnCareFinished() {
    m_careEnded.Reset();
    auto* dispatcher = dynamic_cast<InputListenersBehaviour*>(input.get());
    // The input lock is cancelled only if this game holds it; a lock held by another listener
    // stays.
    if (dispatcher && currentCareObject && dispatcher->locker() == currentCareObject.get())
        dispatcher->CancelLocker(currentCareObject.get());
    currentCareObject = {};
}

void CareStation::OnLeave() {
    FadeIn(false);
}

void CareStation::OnFadeInLeave(bool) {
    m_fade.Reset();
    OverlaySwitcher::FadeOut();
    if (Horse* h = currentHorse.get()) world().Destroy(h->gameObject());
    currentHorse = {};
    entered = false;
    Game* game = Game::instance();
    if (game) game->SetCam(CamType::free);
    UseCareCamera(false);
    if (CamControl* control = CamControl::instance()) control->SetFreeMode(false);
    FacilityClickable::EnableAll(true);
    // The paddock is asked first, so a horse already standing there is not added a second time.
    if (Paddock* paddock = Paddock::instance(); paddock && game && game->selectedHorse())
        if (!paddock->GetHorse(game->selectedHorse()->id)) paddock->AddHorse(*game->selectedHorse());
    m_horseChanged.Reset();
}

void CareStation::OnHorseChanged(const HorseInfo& info, bool) {
    Paddock* paddock = Paddock::instance();
    if (Horse* h = currentHorse.get()) {
        // Going from horse 3 to horse 5: 3 returns to the paddock while its figure can still be
        // asked for its info, the figure is destroyed, then 5 leaves the paddock and the station
        // horse is rebuilt.
        if (paddock && h->info() && !paddock->GetHorse(h->info()->id)) paddock->AddHorse(*h->info());
        world().Destroy(h->gameObject());
    }
    // Cleared before the rebuild, since ShowStationHorse can return early and would otherwise
    // leave the old horse referenced.
    currentHorse = {};
    if (paddock) paddock->RemoveHorse(info.id);
    ShowStationHorse();
    ApplyCareCamera();
}

void CareStation::OnHorseClicked(const HorseInfo&, IClickable*) {}

void CareStation::VisitFields(engine::FieldArchive& a) {
    IClickTarget::VisitFields(a);
    // Just the content references are archived here; careObjects is collected in OnStarted and
    // currentHorse is made on entry.
    a("horseTemplate", horseTemplate);
    a("input", input);
    a("cam", cam);
}

Horse* CareStation::GetHorse() const {
    return currentHorse.get();
}
