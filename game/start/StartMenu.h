#pragma once
// StartMenu: the first screen of the main scene (UI state `start`): start, options and the
// cross-promotion button, over the main theme. Its start button stays off until no storage
// permission is missing; a missing one is asked for with a request popup, and declining its
// warning leaves the app. Start enters play; options opens the settings popup. A panel below
// the UI manager; lives with the UI.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/UIGroup.h"

#include <cstdint>
#include <string>
#include <vector>

class StartMenu : public UISystem::UIGroup {
public:
    enum class PermissionRequestMode : int32_t { off = 0, request = 1, warning = 2 };

    static inline const std::vector<std::string> permissions = {"android.permission.WRITE_EXTERNAL_STORAGE",
                                                                "android.permission.READ_EXTERNAL_STORAGE"};

    engine::Ref<engine::GameObject> btnStart;
    engine::Ref<engine::GameObject> btnOptions;
    engine::Ref<engine::GameObject> btnCrosspromo;
    engine::Ref<engine::GameObject> txtCrosspromoButton;
    engine::Ref<engine::GameObject> txtGroup;
    engine::Ref<engine::GameObject> notifierCrosspromo;
    PermissionRequestMode popupMode = PermissionRequestMode::off;
    std::vector<std::string> permissionsToGrant;
    // The app was opened through a link: the menu's own entrance is skipped.
    bool startMode = false;

    static StartMenu* instance() { return s_instance; }

    void VisitFields(engine::FieldArchive& a) override;

    void OnButton(const std::string& id) override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    using UISystem::UIGroup::OnAnimEvent;
    void OnAnimEvent(UISystem::UIAnimEventType type, bool instant) override;
    void ShowPopup(PermissionRequestMode mode);
    bool startEnabled() const;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void CheckPermissions();
    void Ready();
    void PlayMenuLoops();
    void Ask();
    void EnableStart(bool enabled);
    void OnPopupAnswer(bool yes);
    static inline StartMenu* s_instance = nullptr;
    bool m_linkTaken = false;
    engine::SubscriptionSet m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
