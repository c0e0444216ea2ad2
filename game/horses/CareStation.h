#pragma once
// CareStation: the place in the stable where the selected horse is cared for. Entering (a tap on
// the station, the main screen's care button, or a tap on a paddock horse) covers the screen,
// shows the horse in the station, takes it out of the paddock, switches to the care camera and
// the care menu; leaving puts everything back. It starts the care mini-games below it by id.
// One per stable scene (`instance` while it lives).
#include "game/cameras/IClickTarget.h"
#include "game/horses/IHorseCare.h"
#include "game/horses/IHorseOwner.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class CameraOptions;
class Horse;
class HorseInfo;
class IHorseCare;
class InputListenersBehaviour;

class CareStation : public IClickTarget, public IHorseOwner {
public:
    engine::Ref<engine::GameObject> horseTemplate;
    engine::Ref<engine::Component> input;
    engine::Ref<engine::GameObject> cam;

    std::vector<engine::Ref<IHorseCare>> careObjects;
    engine::Ref<IHorseCare> currentCareObject;
    const HorseInfo* horseInfoToSelect = nullptr;
    engine::Ref<Horse> currentHorse;
    bool entered = false;

    static CareStation* instance() { return s_instance; }

    bool OnClick(IClickable* clickable) override;
    CameraTarget* GetCamTarget() override;
    void StartWithHorse(const HorseInfo& info);
    void OnFadeInEnter(bool covered);
    void Enter();
    IHorseCare* StartCare(const std::string& id);
    void OnCareFinished();
    using IClickTarget::OnLeave;
    void OnLeave();
    void OnFadeInLeave(bool covered);
    void OnHorseChanged(const HorseInfo& info, bool instant);
    Horse* GetHorse() const;
    // The care camera looks at the station horse the way these options say.
    void SetCamOptions(CameraOptions* options) const;

    void OnHorseClicked(const HorseInfo& info, IClickable* clickable) override;
    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void CollectCareObjects();
    void ShowStationHorse();
    void FadeIn(bool entering);
    void ApplyCareCamera() const;
    void UseCareCamera(bool care) const;
    void FlyToStation();

    static inline CareStation* s_instance = nullptr;
    engine::Subscription m_fade;
    engine::Subscription m_horseChanged;
    engine::Subscription m_careEnded;
};
