/*
 * Enters the component types of the stable scene into the engine's component registry, each under
 * a string equal to its class name, and then lets the horse animation events register themselves.
 * It keeps no state of its own.
 */
#include "game/horses/HorsesSetup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/cameras/CamControl.h"
#include "game/cameras/CamInterface.h"
#include "game/cameras/CameraTarget.h"
#include "game/cameras/IClickable.h"
#include "game/cameras/SceneInput.h"
#include "game/horses/BrushCare.h"
#include "game/horses/CareStation.h"
#include "game/horses/ClickTarget.h"
#include "game/horses/DisableBySavegame.h"
#include "game/horses/EnableByProgress.h"
#include "game/horses/Facility.h"
#include "game/horses/FacilityClickable.h"
#include "game/horses/Horse.h"
#include "game/horses/HorseAnimEvents.h"
#include "game/horses/HorseCare.h"
#include "game/horses/HorseCareAnimatorController.h"
#include "game/horses/Paddock.h"
#include "game/horses/PaddockHorse.h"
#include "game/horses/Stable.h"
#include "game/horses/TreatCare.h"
#include "game/horses/UIPaddock.h"

// The template argument and the string are independent, so renaming a class leaves its key as it
// was, while changing a string changes the name the registry knows the type by. A new component
// needs a line here and a header that declares it. Some types, such as StrokeCare and
// EnableByState, have no include of their own name and come in through the other headers of this
// list.
void RegisterStableComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<CameraTarget>("CameraTarget");
    r.Register<CamInterface>("CamInterface");
    r.Register<CamControl>("CamControl");
    r.Register<SceneInput>("SceneInput");
    r.Register<IClickable>("IClickable");
    r.Register<IClickTarget>("IClickTarget");
    r.Register<ClickTarget>("ClickTarget");
    r.Register<UITarget>("UITarget");
    r.Register<FacilityClickable>("FacilityClickable");
    r.Register<Facility>("Facility");
    r.Register<Stable>("Stable");
    r.Register<CareStation>("CareStation");
    r.Register<HorseCare>("HorseCare");
    r.Register<BrushCare>("BrushCare");
    r.Register<StrokeCare>("StrokeCare");
    r.Register<TreatCare>("TreatCare");
    r.Register<EnableByProgress>("EnableByProgress");
    r.Register<EnableByState>("EnableByState");
    r.Register<EnableByGroup>("EnableByGroup");
    r.Register<DisableBySavegame>("DisableBySavegame");
    r.Register<UIPaddock>("UIPaddock");
    r.Register<MainScreenButtons>("MainScreenButtons");
    r.Register<Horse>("Horse");
    r.Register<HorseCareAnimatorController>("HorseCareAnimatorController");
    r.Register<Paddock>("Paddock");
    r.Register<PaddockHorse>("PaddockHorse");
    // The animation events have their own registration call and don't go through `r`.
    UISystem::HorseAnimEvents::RegisterAll();
}
