#pragma once
// PermissionSetter: the start scene's storage-permission step and the loading of the first game
// scene. On platforms that still ask for storage permissions (level 32 and below) a missing one
// is explained on a request panel first; a player who declines is asked again once, and a
// second refusal (or "never ask again") leads out of the app, by the app's settings page when
// confirmed. Then the first game scene loads under the panel's progress bar. Made by the start
// scene's WaitingForObb; survives the load it starts and destroys itself when it is done.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/OperatingSystem.h"
#include "game/core/PersistentKeys.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AsyncOperation;
}

class PermissionSetter : public engine::Component {
public:
    static constexpr std::string_view keyNew = PersistentKeys::savegame1.name;
    static inline const std::vector<std::string> permissions = {"android.permission.WRITE_EXTERNAL_STORAGE"};
    // Newer platforms grant app storage without asking.
    static constexpr int kLastLevelAskingStorage = 32;

    engine::Ref<engine::GameObject> requestPopupText;
    engine::Ref<engine::GameObject> requestButtonTextOk;
    engine::Ref<engine::GameObject> objButtonOk;
    engine::Ref<engine::GameObject> objButtonNo;
    engine::Ref<engine::GameObject> objRequest;
    engine::Ref<engine::GameObject> progressBar;
    std::string sceneToLoad = "MainScene";

    int numDenials = 0;
    bool openSettingsOnClose = false;
    std::vector<std::string> permissionsToGrant;

    void VisitFields(engine::FieldArchive& a) override;

    void OnPopup(bool ok);
    void ShowPopup(int n);
    bool loading() const { return m_loading; }
    float progress() const;

    // The storage permissions still missing: none above platform level 32.
    static std::vector<std::string> Missing(const engine::OperatingSystem& os,
                                            const std::vector<std::string>& names);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    void Ask();
    void OnAnswers(const std::vector<std::string>& names,
                   const std::vector<engine::PermissionAnswer>& answers);
    void StartLoading();
    engine::Routine Load();
    void Quit();
    bool m_loading = false;
    std::shared_ptr<engine::AsyncOperation> m_operation;
    engine::SubscriptionSet m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
