/*
 * Takes the start scene from the permission check to the loaded game scene. OnStarted either shows
 * the request panel or goes straight to loading; a button press runs through OnPopup to Ask, the
 * system's answers come back in OnAnswers, and that shows the next panel or calls StartLoading.
 * numDenials holds the panel stage and decides what the buttons mean. Load is a routine that waits
 * for the scene while OnFrame moves the progress bar, and after the wait it destroys the object.
 */
#include "game/start/PermissionSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/services/LocaManager.h"
#include "game/ui/UiWidgetAccess.h"

using namespace UISystem;

void PermissionSetter::VisitFields(engine::FieldArchive& a) {
    a("requestPopupText", requestPopupText);
    a("requestButtonTextOk", requestButtonTextOk);
    a("objButtonOk", objButtonOk);
    a("objButtonNo", objButtonNo);
    a("objRequest", objRequest);
    a("progressBar", progressBar);
    a("sceneToLoad", sceneToLoad);
}

// StartMenu checks its own, longer list through this function too. At level 33 the result is empty
// without a HasPermission call; at 32 each name is looked up.
std::vector<std::string> PermissionSetter::Missing(const engine::OperatingSystem& os,
                                                   const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    if (os.PlatformLevel() > kLastLevelAskingStorage) return missing;
    for (const std::string& name : names)
        if (!os.HasPermission(name)) missing.push_back(name);
    return missing;
}

void PermissionSetter::OnCreated() {
    // Stays in force through the permission panels and the load; Load sets the count to 1 after
    // its wait.
    world().time().SetVSyncCount(3);
    if (auto* slider = progressBar ? progressBar->GetComponent<engine::Slider>() : nullptr)
        slider->SetValue(0.0f);
    if (objRequest) objRequest->SetActive(false);
    m_subscriptions += UiWidgetAccess::AddClickListener(objButtonOk.get(), [this] { OnPopup(true); });
    m_subscriptions += UiWidgetAccess::AddClickListener(objButtonNo.get(), [this] { OnPopup(false); });
    // Nothing can show a link's screen before the main scene's UI runs: the start menu opens it.
    engine::Input& input = engine::Input::Of(world());
    m_subscriptions += input.onDeepLink.Subscribe([&input](const std::string& url) {
        engine::Log::Info("PermissionSetter: a link came while loading; the start menu opens it");
        input.SetLaunchUrl(url);
    });
}

void PermissionSetter::OnDestroyed() {
    *m_alive = false;
    m_subscriptions.Clear();
}

void PermissionSetter::OnStarted() {
    engine::OperatingSystem& os = engine::OperatingSystem::Of(world());
    engine::Log::Warning("Android Version: " + std::to_string(os.PlatformLevel()));
    permissionsToGrant = Missing(os, permissions);
    if (!permissionsToGrant.empty())
        ShowPopup(0);
    else
        StartLoading();
}

void PermissionSetter::ShowPopup(int n) {
    engine::Log::Warning("Showing another popup");
    if (objRequest) objRequest->SetActive(true);
    // The first panel offers just the OK button; declining becomes possible from stage 1 on.
    if (objButtonNo) objButtonNo->SetActive(n > 0);
    static const char* panel[3] = {"PERMISSION_INITIAL", "PERMISSION_DENIED_1", "PERMISSION_DENIED_2"};
    static const char* confirm[3] = {"OK", "BTN_ASK_FOR_PERMISSION", "PERMISSION_SETTINGS"};
    // Keeps the index inside the three-entry tables: -1 becomes 0 and 3 becomes 2. The clamped
    // value is also what OnPopup compares later.
    const int i = n < 0 ? 0 : (n > 2 ? 2 : n);
    UiWidgetAccess::SetText(requestPopupText.get(), LocaManager::GetString(panel[i]));
    UiWidgetAccess::SetText(requestButtonTextOk.get(), LocaManager::GetString(confirm[i]));
    numDenials = i;
}

void PermissionSetter::OnPopup(bool ok) {
    if (m_loading) return;
    // On the last panel both buttons leave the app, and OK also sets the flag that OnAppQuit reads
    // to open the settings page. At stage 1 No quits, while OK asks the system again.
    if (numDenials == 2) {
        openSettingsOnClose = ok;
        Quit();
    } else if (numDenials == 1 && !ok) {
        Quit();
    } else {
        Ask();
    }
}

void PermissionSetter::Quit() {
    engine::Log::Info("PermissionSetter: the player declined the storage permission; quitting");
    GameServices::Get<IOperatingSystem>(world()).QuitApp();
}

void PermissionSetter::Ask() {
    engine::OperatingSystem& os = engine::OperatingSystem::Of(world());
    // Checked again because the permission may have been granted since OnStarted looked, for
    // example on the settings page.
    permissionsToGrant = Missing(os, permissions);
    if (permissionsToGrant.empty()) {
        StartLoading();
        return;
    }
    if (objRequest) objRequest->SetActive(false);
    std::weak_ptr<bool> alive = m_alive;
    os.RequestPermissions(permissions, [this, alive](const std::vector<std::string>& names,
                                                     const std::vector<engine::PermissionAnswer>& answers) {
        // The answers can arrive after this component is gone: the lock fails once the flag is
        // freed with it, and the flag is false from OnDestroyed until then.
        if (auto a = alive.lock(); a && *a) OnAnswers(names, answers);
    });
}

void PermissionSetter::OnAnswers(const std::vector<std::string>&,
                                 const std::vector<engine::PermissionAnswer>& answers) {
    bool denied = false;
    bool never = false;
    for (engine::PermissionAnswer a : answers) {
        if (a == engine::PermissionAnswer::granted) continue;
        denied = true;
        never = a == engine::PermissionAnswer::deniedNeverAskAgain;
    }
    if (!denied) {
        StartLoading();
        return;
    }
    // A refusal at stage 0 leads to panel 1 and one at stage 1 to panel 2; never-ask-again jumps
    // to panel 2 at once, where asking is no longer offered.
    ShowPopup(never ? 2 : numDenials + 1);
}

void PermissionSetter::StartLoading() {
    // OnStarted, Ask and OnAnswers all end here; the flag lets one of them start the load, and
    // OnPopup ignores buttons from then on.
    if (m_loading) return;
    m_loading = true;
    StartRoutine(Load());
}

engine::Routine PermissionSetter::Load() {
    engine::OperatingSystem::Of(world()).SetActivityIndicator(true);
    if (objRequest) objRequest->SetActive(false);
    if (auto* store = world().services().Get<engine::KeyValueStore>()) store->SetInt(keyNew, 1);
    co_await engine::NextFrame();
    engine::Log::Info("PermissionSetter: LoadLevel(" + sceneToLoad + ")");
    engine::SceneManager* scenes = engine::SceneManager::instance();
    if (!scenes) {
        engine::Log::Error("PermissionSetter: no scene manager; " + sceneToLoad + " cannot load");
        co_return;
    }
    // The setter outlives the scene it is in: it reports the load to its end.
    if (!transform().parent()) world().DontDestroyOnLoad(gameObject());
    m_operation = scenes->LoadSceneAsync(sceneToLoad);
    // A null operation or a failed load ends the wait too, so the indicator still goes off and the
    // object is still removed.
    co_await engine::WaitUntil(
        [this] { return !m_operation || m_operation->isDone() || m_operation->failed(); });
    engine::OperatingSystem::Of(world()).SetActivityIndicator(false);
    world().time().SetVSyncCount(1);
    world().Destroy(gameObject());
}

float PermissionSetter::progress() const {
    if (!m_operation) return 0.0f;
    // From 0.98 on the bar shows full: 0.97 stays 0.97, 0.98 becomes 1.0.
    return m_operation->progress() >= 0.98f ? 1.0f : m_operation->progress();
}

void PermissionSetter::OnFrame() {
    if (!m_operation) return;
    if (auto* slider = progressBar ? progressBar->GetComponent<engine::Slider>() : nullptr)
        slider->SetValue(progress());
}

void PermissionSetter::OnAppQuit() {
    if (openSettingsOnClose) engine::OperatingSystem::Of(world()).OpenAppSettings();
}
