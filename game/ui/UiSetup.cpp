/*
 * Makes the UI component types known to the engine's registry by name and gives the world its text
 * service. The two entry points share no state here. The text service is built from a locale taken
 * from the environment and a reader for packaged resources, and an already initialized one is left
 * as it is.
 */
#include "game/ui/UiSetup.h"

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Resources.h"
#include "game/services/LocaManager.h"
#include "game/ui/CommonBG.h"
#include "game/ui/LocaText.h"
#include "game/ui/OverlayGroup.h"
#include "game/ui/OverlaySwitcher.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Switchable.h"
#include "game/ui/TextRequestPopup.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialStep.h"
#include "game/ui/UIAnimEvents.h"
#include "game/ui/UIGroupAnimator.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStateButton.h"
#include "game/ui/UiScenarioCommands.h"
#include "game/ui/input/InputListenersBehaviour.h"
#include "game/ui/rewards/DisplayCosts.h"
#include "game/ui/rewards/UIRewards.h"

#include <cstdlib>

namespace UISystem {

void RegisterUiComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<UIGroup>("UIGroup");
    r.Register<UIGroupAnimator>("UIGroupAnimator");
    r.Register<UIManager>("UIManager");
    r.Register<UIRewards>("UIRewards");
    r.Register<DisplayCosts>("DisplayCosts");
    r.Register<Switchable>("Switchable");
    r.Register<UIStateButton>("UIStateButton");
    r.Register<OverlayGroup>("OverlayGroup");
    r.Register<CommonBG>("CommonBG");
    r.Register<OverlaySwitcher>("OverlaySwitcher");
    r.Register<PopupManager>("PopupManager");
    r.Register<Popup>("Popup");
    r.Register<TextRequestPopup>("TextRequestPopup");
    r.Register<TutorialManager>("TutorialManager");
    r.Register<TutorialStep>("TutorialStep");
    r.Register<LocaText>("LocaText");
    r.Register<IText>("IText");
    r.Register<VersionText>("VersionText");
    r.Register<InputListenersBehaviour>("InputListenersBehaviour");
    UIAnimEvents::RegisterAll();
}

namespace {

// The desktop's locale in the platform's form ("de_DE"): LC_ALL, LC_MESSAGES or LANG without
// the encoding and modifier. The POSIX default locale says nothing about a language: English.
std::string DesktopLocale() {
    // The first variable that is set and not empty decides, even when it holds C: LC_ALL=C with
    // LANG=de_DE.UTF-8 gives "en", not German.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        // Cuts at the first dot or at sign: de_DE.UTF-8 becomes de_DE, and C.UTF-8 becomes C,
        // which the next line turns into "en". Without either sign the whole value is kept.
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale == "C" || locale == "POSIX" || locale.empty()) return "en";
        return locale;
    }
    return "en";
}

} // namespace

void InstallUiServices(engine::World& world) {
    // Makes a repeated call harmless and keeps a service that was set up earlier, along with its
    // language.
    if (LocaManager::initialized()) return;
    LocaManager::Services services;
    services.systemLocale = DesktopLocale();
    // The reader captures nothing, so the service can keep it after this function has returned.
    services.readResource = [](std::string_view path) { return engine::Resources::LoadText(path, 4u << 20); };
    // services is moved from here, so its fields have to be filled in before this line.
    world.services().Provide<LocaManager>(std::make_shared<LocaManager>(std::move(services)));
}

} // namespace UISystem
