/*
 * Runs the main menu and holds its start button back until the storage permissions are settled.
 * Show turns the button off; when the visible event arrives, CheckPermissions either calls Ready,
 * which turns it on and opens a waiting link, or starts the popup sequence. Popup answers lead
 * through OnPopupAnswer and Ask back to ShowPopup, whose off mode ends in Ready. The posted music
 * retry and the popup and permission callbacks test m_alive before they touch the menu.
 */
#include "game/start/StartMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "engine/services/OperatingSystem.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/SceneLoader.h"
#include "game/start/PermissionSetter.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

using namespace UISystem;

void StartMenu::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("btnStart", btnStart);
    a("btnOptions", btnOptions);
    a("btnCrosspromo", btnCrosspromo);
    a("txtCrosspromoButton", txtCrosspromoButton);
    a("txtGroup", txtGroup);
    a("notifierCrosspromo", notifierCrosspromo);
}

void StartMenu::OnCreated() {
    if (!s_instance) s_instance = this;
    UIGroup::OnCreated();
    UiWidgetAccess::SetText(notifierCrosspromo.get(), "0");
    // The event belongs to SceneLoader and not to this menu, so OnDestroyed has to clear the
    // subscription before the captured `this` goes away.
    m_subscriptions += SceneLoader::OnSceneFadeIn.Subscribe([this](bool uncovered) {
        if (uncovered) startMode = false;
    });
    // No cross-promotion runs yet: its button would lead nowhere.
    if (btnCrosspromo) btnCrosspromo->SetActive(false);
    startMode = !engine::Input::Of(world()).launchUrl().empty();
}

void StartMenu::OnStarted() {
    UiWidgetAccess::SetText(txtGroup.get(), "");
}

void StartMenu::OnDestroyed() {
    *m_alive = false;
    m_subscriptions.Clear();
    if (s_instance == this) s_instance = nullptr;
}

bool StartMenu::startEnabled() const {
    return btnStart && UiWidgetAccess::IsInteractable(btnStart.get());
}

void StartMenu::EnableStart(bool enabled) {
    UiWidgetAccess::SetInteractable(btnStart.get(), enabled);
}

void StartMenu::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                     const std::vector<std::string>& parameters) {
    if (show) {
        UiWidgetAccess::SetText(txtCrosspromoButton.get(), LocaManager::GetString("BUTTON_NEWS"));
        // A repeated Show on a menu that is already up leaves the game state alone, but still
        // turns the start button off until the next visible event.
        if (!uiActive)
            if (Game* game = Game::instance()) game->Play(false);
        PlayMenuLoops();
        // Has to come before the base Show: if that reports visible at once, CheckPermissions
        // enables the button, and disabling it afterwards would leave it off.
        EnableStart(false);
    }
    UIGroup::Show(show, newState, lastState, instant, parameters);
}

void StartMenu::PlayMenuLoops() {
    // The menu can be shown in the very frame the UI comes up, before the loop player below it
    // was created: then the theme starts one frame later.
    IMusicPlayer& music = GameServices::Get<IMusicPlayer>(world());
    if (!music.ready()) {
        std::weak_ptr<bool> alive = m_alive;
        world().Post([this, alive] {
            // Retries at most once per call: if the player is still not ready, nothing more is
            // posted. uiShow keeps the theme from starting for a menu that was hidden in the
            // meantime.
            if (auto a = alive.lock(); a && *a && uiShow && GameServices::Get<IMusicPlayer>(world()).ready())
                PlayMenuLoops();
        });
        return;
    }
    music.Play("mainTheme", true);
    music.StopType("atmo", true);
}

void StartMenu::OnAnimEvent(UIAnimEventType type, bool instant) {
    UIGroup::OnAnimEvent(type, instant);
    // Runs each time the menu becomes visible, so a permission withdrawn since the last visit is
    // noticed.
    if (type == UIAnimEventType::visible) CheckPermissions();
}

void StartMenu::CheckPermissions() {
    permissionsToGrant = PermissionSetter::Missing(engine::OperatingSystem::Of(world()), permissions);
    if (permissionsToGrant.empty())
        Ready();
    else
        ShowPopup(PermissionRequestMode::request);
}

void StartMenu::Ready() {
    EnableStart(true);
    // A link the app was opened with (or that came while the start scene loaded) waits for the
    // menu: it opens its screen once nothing stands in the way of play. Once per run.
    engine::Input& input = engine::Input::Of(world());
    const std::string link = input.launchUrl();
    // Nothing here clears the launch URL, and Ready runs again on later visits; without the flag
    // the same link would open each time. An empty URL leaves the flag unset, so a link that comes
    // later still gets its turn.
    if (link.empty() || m_linkTaken) return;
    m_linkTaken = true;
    engine::Log::Info("StartMenu: opening the launch link");
    UIManager::OnDeepLinkActivated(link);
}

void StartMenu::ShowPopup(PermissionRequestMode mode) {
    // OnPopupAnswer reads this to tell which popup was answered, so it is set before the popup
    // opens.
    popupMode = mode;
    if (mode == PermissionRequestMode::off) {
        Ready();
        return;
    }
    if (mode == PermissionRequestMode::request) engine::Log::Warning("Showing Popup");
    const std::string text = LocaManager::GetString(
        mode == PermissionRequestMode::request ? "PERMISSION_REQUEST" : "PERMISSION_DENIED");
    std::weak_ptr<bool> alive = m_alive;
    PopupManager::Show(PopupType::simpleRequest, {std::nullopt, text}, {},
                       [this, alive](PopupRetval answer, const PopupRetData&) {
                           // An answer other than yes counts as declining.
                           if (auto a = alive.lock(); a && *a) OnPopupAnswer(answer == PopupRetval::yes);
                           return ClosePopupRetval::std;
                       });
}

void StartMenu::OnPopupAnswer(bool yes) {
    // Yes asks the system in both modes. No moves from the request to the warning, and from the
    // warning to quitting.
    if (yes) {
        Ask();
        return;
    }
    if (popupMode == PermissionRequestMode::request) {
        ShowPopup(PermissionRequestMode::warning);
    } else {
        engine::Log::Info("StartMenu: the player declined the storage permission; quitting");
        GameServices::Get<IOperatingSystem>(world()).QuitApp();
    }
}

void StartMenu::Ask() {
    engine::OperatingSystem& os = engine::OperatingSystem::Of(world());
    permissionsToGrant = PermissionSetter::Missing(os, permissions);
    if (permissionsToGrant.empty()) {
        ShowPopup(PermissionRequestMode::off);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Asks just for what is missing: if one of the two permissions is granted and the other
    // refused, the warning appears, and the next yes requests the refused one alone.
    os.RequestPermissions(
        permissionsToGrant,
        [this, alive](const std::vector<std::string>&, const std::vector<engine::PermissionAnswer>& answers) {
            if (auto a = alive.lock(); !a || !*a) return;
            // A plain refusal and never-ask-again count alike here; the warning returns until the
            // permissions are granted or the player declines it.
            const bool denied = std::any_of(answers.begin(), answers.end(), [](engine::PermissionAnswer x) {
                return x != engine::PermissionAnswer::granted;
            });
            ShowPopup(denied ? PermissionRequestMode::warning : PermissionRequestMode::off);
        });
}

void StartMenu::OnButton(const std::string& id) {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    if (id.empty()) {
        engine::Log::Error("StartMenu - OnButton(): value is empty");
        return;
    }
    if (id == "start") {
        // The click sound has already played by now; while the permissions are still open, a tap
        // does nothing more.
        if (!startEnabled()) return;
        Game* game = Game::instance();
        if (!game) {
            engine::Log::Error("StartMenu: no game state to start");
            return;
        }
        // The game state shows the in-game screen and flies the camera to the paddock: the stable
        // is the player's home, and its trailer leads on to the world map and the courses.
        game->Play(true);
        engine::Log::Info("StartMenu: entering the stable");
    } else if (id == "options") {
        PopupManager::Show(PopupType::options, {}, {}, nullptr);
    } else if (id == "crosspromo") {
        engine::Log::Info("StartMenu: no cross-promotion to show");
    } else {
        UIGroup::OnButton(id);
    }
}
