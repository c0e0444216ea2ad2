#pragma once
// The UI state machine. One per application, a component on the root of the UI; it owns the
// table of UI states (which panels each state shows) and reaches every panel below it. Screens
// ask for a state with SetState, never by switching panels themselves; the manager hides what
// the new state lacks, shows the rest, and raises OnStateChange once the switch is done. It also
// dispatches the back button, lowers the frame rate on quiet screens, opens states from
// "hoofline://" links, and forwards popup requests to the popup layer.
//
// The manager publishes itself as `instance` when created and clears it when destroyed; the
// class-wide operations answer neutrally (and do nothing) without an instance, so a test can
// build a fresh world after the last. Everything runs on the main thread.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIStateTypes.h"
#include "game/ui/DeepLink.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UIStateData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class EventSystem;
} // namespace engine

namespace UISystem {

class PopupManager;
class UIGroup;

class UIManager : public engine::Component {
public:
    static constexpr int kReducedFrameRate = 20;
    static constexpr float kQuietSeconds = 2.0f;
    static constexpr float kDragThresholdPerScale = 10.0f;

    // Authored.
    std::string stateTable = "data/ui/UIStates"; // data asset of the state table
    engine::Ref<PopupManager> popupGroup;
    engine::Ref<engine::GameObject> sceneLoader;
    engine::Ref<engine::EventSystem> eventSystem;
    engine::Ref<engine::Canvas> canvas;
    std::vector<UIStateID> switchOrder;
    engine::Ref<engine::GameObject> dragItem;
    engine::Ref<engine::GameObject> dragItemImage;
    bool debug = false;
    // The app's launch link is left to the start menu, which opens it once play may start.
    bool launchLinkWaitsForStartMenu = false;

    void VisitFields(engine::FieldArchive& a) override;
    int ExecutionOrder() const override { return -50; }

    // States made in code instead of the data asset (tests, tools). Set before the object is
    // first active.
    void UseStates(std::vector<UIStateData> states) {
        m_codeStates = std::move(states), m_useCodeStates = true;
    }

    static UIManager* instance() { return s_instance; }

    // Requests a state. `parameters` reach the shown panels (not on a deferred standard switch).
    static void SetState(UIStateID state, UIStateStyle style = UIStateStyle::standard,
                         const std::vector<std::string>& parameters = {});
    static void RevertState(bool setCamFree);
    static void OnBack();
    static bool IsTransitionActive();
    static void OnGroupHidden(UIGroup& group, bool initialization);
    static void Reset();
    // True when the link was taken; "Deeplink failed" is logged otherwise.
    static bool OnDeepLinkActivated(const std::string& url);
    static void OnNavigationButton(UIStateID caller, int direction);

    static void ShowPopup(PopupType type, const std::string& text, OnPopupButtonDelegate callback);
    static void ShowPopup(PopupType type, const std::vector<std::string>& texts,
                          OnPopupButtonDelegate callback);
    static void ShowPopup(PopupType type, const std::string& text, const Sprite& sprite,
                          OnPopupButtonDelegate callback);
    static void ShowPopup(PopupType type, const std::vector<std::string>& texts, const Sprite& sprite,
                          OnPopupButtonDelegate callback);
    static void ShowPopup(PopupType type, const std::string& text, const std::vector<Sprite>& sprites,
                          OnPopupButtonDelegate callback);
    static void ShowPopup(PopupType type, const std::vector<std::string>& texts,
                          const std::vector<Sprite>& sprites, OnPopupButtonDelegate callback);

    static PopupManager* popup();
    // Null where no data was configured (and for values outside the table).
    static const UIStateData* StateData(UIStateID state);
    // Live panels below the manager (active or not), and the same in back-button order.
    static std::vector<UIGroup*> groups();
    static std::vector<UIGroup*> groupsSortedOnBack();

    static UIStateID currentState() { return s_instance ? s_instance->m_currentState : UIStateID::undef; }
    static UIStateID nextState() { return s_instance ? s_instance->m_nextState : UIStateID::undef; }
    static UIStateID prevState() { return s_instance ? s_instance->m_prevState : UIStateID::undef; }
    static UIStateID currentGamestate() {
        return s_instance ? s_instance->m_currentGamestate : UIStateID::undef;
    }
    static UIStateStyle currentStateChangeStyle() {
        return s_instance ? s_instance->m_style : UIStateStyle::standard;
    }
    static void SetPrevState(UIStateID s) {
        if (s_instance) s_instance->m_prevState = s;
    }
    static void SetCurrentGamestate(UIStateID s) {
        if (s_instance) s_instance->m_currentGamestate = s;
    }

    // Raised after currentState changed, with the new state.
    static engine::Event<UIStateID>& OnStateChange();

    // The canvas's rectangle, taken when the UI started.
    static engine::UiRect rectCanvas() { return s_instance ? s_instance->m_rectCanvas : engine::UiRect{}; }
    float timerPerformanceChange() const { return m_timerPerformanceChange; }
    int frameRateStd() const { return m_frameRateStd; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void BuildStates();
    void Request(UIStateID state, UIStateStyle style, const std::vector<std::string>& parameters);
    void ApplyNextState(bool instant, const std::vector<std::string>& parameters);
    void CheckStates();
    void FinishSwitch();
    void Back();
    bool HandleDeepLink(const std::string& url);
    void RestartFrameRateTimer();
    const UIStateData* Data(UIStateID state) const;
    bool StableSceneLoaded() const;

    static inline UIManager* s_instance = nullptr;

    // The UI states service while this manager runs.
    class StatesLink;
    std::shared_ptr<StatesLink> m_statesLink;

    std::vector<UIStateData> m_codeStates;
    bool m_useCodeStates = false;
    std::vector<UIStateData> m_stateStore;
    std::array<int, kUIStateCount> m_states{}; // index into m_stateStore + 1; 0 = no data
    std::vector<engine::Ref<UIGroup>> m_groups;
    std::vector<engine::Ref<UIGroup>> m_groupsSortedOnBack;
    UIStateID m_currentState = UIStateID::undef;
    UIStateID m_nextState = UIStateID::undef;
    UIStateID m_prevState = UIStateID::undef;
    UIStateID m_currentGamestate = UIStateID::undef;
    UIStateStyle m_style = UIStateStyle::standard;
    float m_timerPerformanceChange = -1.0f;
    int m_frameRateStd = -1;
    engine::Subscription m_deepLinks;
    engine::UiRect m_rectCanvas;
    bool m_duplicate = false;
    bool m_firstEnable = true;
};

} // namespace UISystem
