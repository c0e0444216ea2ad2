/*
 * Switches the UI between states by comparing the panels of the current state with those of the
 * requested one. A request enters through SetState and Request, which hides the panels that must
 * leave. It then either shows the new ones at once through ApplyNextState or waits until
 * OnGroupHidden reports lead CheckStates to do it. FinishSwitch moves the state fields on and
 * raises the event. While m_currentState and m_nextState differ, a switch is pending. OnCreated
 * must have collected the panels and built the state table before OnEnabled makes the first
 * request.
 */
#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/core/services/ISceneCamera.h"
#include "game/core/services/IScreens.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IStoreScreen.h"
#include "game/core/services/IUIStates.h"
#include "game/core/services/IWheelOfFortune.h"
#include "game/services/LocaManager.h"
#include "game/ui/OverlaySwitcher.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIGroup.h"

#include <algorithm>
#include <cmath>

namespace UISystem {

namespace {
std::string Name(UIStateID s) {
    return engine::ToString(s);
}
PopupTexts ToTexts(const std::vector<std::string>& texts) {
    return PopupTexts(texts.begin(), texts.end());
}
} // namespace

void UIManager::VisitFields(engine::FieldArchive& a) {
    a("stateTable", stateTable);
    a("popupGroup", popupGroup);
    a("sceneLoader", sceneLoader);
    a("eventSystem", eventSystem);
    a("canvas", canvas);
    a("switchOrder", switchOrder);
    a("dragItem", dragItem);
    a("dragItemImage", dragItemImage);
    a("debug", debug);
    a("launchLinkWaitsForStartMenu", launchLinkWaitsForStartMenu);
}

// The scene flow and the game state request states through the world's UI states service.
class UIManager::StatesLink final : public IUIStates {
public:
    // The class name is needed: a plain SetState here would find this method and call itself
    // without end.
    void SetState(UIStateID state, UIStateStyle style) override { UIManager::SetState(state, style); }
    // The manager initialises its groups itself when it is created, so the game state's pass
    // over the globals must not initialise them a second time.
    std::vector<IGlobal*> Groups() override { return {}; }
};

engine::Event<UIStateID>& UIManager::OnStateChange() {
    // Belongs to the process and not to a manager, so subscriptions outlast the manager that was
    // running when they were made.
    static engine::Event<UIStateID> event;
    return event;
}

void UIManager::OnCreated() {
    if (s_instance && s_instance != this) {
        // The UI root is persistent, so loading the main scene again brings a copy: keep the first.
        engine::Log::Info("UIManager: a UI manager is already running; the copy in " + gameObject().name() +
                          " was removed");
        // Makes OnEnabled and OnFrame do nothing should they still run on the copy. The copy has
        // no m_statesLink and is not s_instance, so OnDestroyed leaves the first manager's
        // registration alone.
        m_duplicate = true;
        world().Destroy(gameObject());
        return;
    }
    s_instance = this;
    m_statesLink = std::make_shared<StatesLink>();
    // The service gets a raw pointer, so m_statesLink has to live until OnDestroyed withdraws it.
    ProvideLink<IUIStates>(world(), m_statesLink.get());
    m_currentGamestate = m_currentState = m_nextState = m_prevState = UIStateID::undef;
    m_timerPerformanceChange = -1.0f;
    // Read before this manager changes the target rate; it is the value that RestartFrameRateTimer
    // later restores.
    m_frameRateStd = time().targetFrameRate();

    const std::vector<UIGroup*> found = gameObject().GetComponentsInChildren<UIGroup>(true);
    for (UIGroup* g : found)
        m_groups.emplace_back(g);
    std::vector<UIGroup*> sorted = found;
    // The sort is stable, so panels that compare equal keep the order in which they were found.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const UIGroup* a, const UIGroup* b) { return UIGroup::OnBackCompare(*a, *b) < 0; });
    for (UIGroup* g : sorted)
        m_groupsSortedOnBack.emplace_back(g);

    // Has to follow the filling of m_groups, because the panel names in the state table are looked
    // up there.
    BuildStates();

    // A separate loop, so that each panel object has been set active before the first Init runs.
    for (UIGroup* g : found)
        g->gameObject().SetActive(true);
    // Stands in for the game state's one-time pass over its global components.
    for (UIGroup* g : found)
        g->Init();
    m_deepLinks = engine::Input::Of(world()).onDeepLink.Subscribe(
        [](const std::string& url) { OnDeepLinkActivated(url); });
    if (auto* loader = sceneLoader.get()) loader->SetActive(true);
}

// Fills m_stateStore and m_states from the code-made states if there are any, otherwise from the
// table asset. Bad entries are logged and skipped, so one mistake does not cost the other states.
void UIManager::BuildStates() {
    std::vector<UIStateData> configured;
    if (m_useCodeStates) {
        // The list is moved out, so it can be used for one build only.
        configured = std::move(m_codeStates);
    } else if (!stateTable.empty()) {
        const auto text = engine::Resources::LoadText(stateTable);
        if (!text) engine::Log::Error("UIManager: state table " + stateTable + " not found");
        for (const UIStateEntry& e :
             text ? ParseUIStateTable(*text, stateTable) : std::vector<UIStateEntry>{}) {
            UIStateData data{e.editorID, e.id, {}, e.isGamestate, e.reducePerformance};
            for (const std::string& name : e.visibleGroups) {
                UIGroup* match = nullptr;
                // The first panel with the name wins when several share it. A name without a panel
                // is logged, and the state keeps its other panels.
                for (const auto& g : m_groups)
                    if (g && g->gameObject().name() == name) {
                        match = g.get();
                        break;
                    }
                if (match)
                    data.visibleGroups.emplace_back(match);
                else
                    engine::Log::Error("UIManager: state " + Name(e.id) + ": no UI group named " + name);
            }
            configured.push_back(std::move(data));
        }
    }
    m_stateStore.clear();
    m_states.fill(0);
    for (UIStateData& d : configured) {
        const int index = static_cast<int>(d.id);
        if (index < 0 || index >= kUIStateCount) {
            engine::Log::Error("UIManager: state data for " + Name(d.id) + " is outside the table");
            continue;
        }
        if (m_states[index] != 0) {
            engine::Log::Error("UIManager: duplicate state data for " + Name(d.id) +
                               " (the first one stays)");
            continue;
        }
        m_stateStore.push_back(std::move(d));
        // Taken after the push, so the number is the position plus one: the first accepted state
        // sits at position 0 and is stored as 1, leaving 0 to mean no data. Positions stay right
        // when the vector grows, where pointers would not.
        m_states[index] = static_cast<int>(m_stateStore.size());
    }
}

void UIManager::OnEnabled() {
    // Only the first enable starts the UI; switching the root off and on later must not send the
    // player back to the start state.
    if (m_duplicate || !m_firstEnable) return;
    m_firstEnable = false;
    if (engine::Canvas* c = canvas.get(); c && eventSystem) {
        // The scale is rounded up first: a factor of 1.5 becomes 2 and gives a threshold of 20,
        // while a factor of 1.0 gives 10.
        eventSystem->dragThreshold = static_cast<int>(kDragThresholdPerScale * std::ceil(c->scaleFactor()));
        if (auto* rt = c->GetComponent<engine::RectTransform>()) m_rectCanvas = rt->rect();
    }
    const std::string url =
        launchLinkWaitsForStartMenu ? std::string() : engine::Input::Of(world()).launchUrl();
    // The start state is the fallback both for no link and for a link that was refused. An empty
    // URL never reaches HandleDeepLink and is not logged as a failure.
    if (url.empty() || !HandleDeepLink(url)) {
        if (!url.empty()) engine::Log::Info("Deeplink failed");
        SetState(UIStateID::start, UIStateStyle::crossfade);
    }
    GameServices::Get<IRemoteSettings>(world()).OnGameLoaded();
}

void UIManager::OnDestroyed() {
    if (m_statesLink) WithdrawLink<IUIStates>(world(), m_statesLink.get());
    if (s_instance == this) s_instance = nullptr;
}

const UIStateData* UIManager::Data(UIStateID state) const {
    const int index = static_cast<int>(state);
    // The range test comes first because it guards the array access. The subtraction below undoes
    // the plus one from BuildStates.
    if (index < 0 || index >= kUIStateCount || m_states[index] == 0) return nullptr;
    return &m_stateStore[m_states[index] - 1];
}

const UIStateData* UIManager::StateData(UIStateID state) {
    return s_instance ? s_instance->Data(state) : nullptr;
}

PopupManager* UIManager::popup() {
    return s_instance ? s_instance->popupGroup.get() : nullptr;
}

// Builds a new list on each call and leaves out references that no longer lead to a panel, so the
// result holds no null pointers.
std::vector<UIGroup*> UIManager::groups() {
    std::vector<UIGroup*> out;
    if (s_instance)
        for (const auto& g : s_instance->m_groups)
            if (g) out.push_back(g.get());
    return out;
}

std::vector<UIGroup*> UIManager::groupsSortedOnBack() {
    std::vector<UIGroup*> out;
    if (s_instance)
        for (const auto& g : s_instance->m_groupsSortedOnBack)
            if (g) out.push_back(g.get());
    return out;
}

void UIManager::SetState(UIStateID state, UIStateStyle style, const std::vector<std::string>& parameters) {
    if (s_instance) s_instance->Request(state, style, parameters);
}

// Goes back to the full rate at once and restarts the quiet period. Request and ApplyNextState
// call it when they hide or show panels, so fades do not run at the reduced rate.
void UIManager::RestartFrameRateTimer() {
    m_timerPerformanceChange = kQuietSeconds;
    world().time().SetTargetFrameRate(m_frameRateStd);
}

// The style decides the path. Standard hides the leaving panels and waits for them, crossfade and
// instant hide and show in the same call, and additive hides nothing. A standard request with
// nothing to hide also shows its panels at once.
void UIManager::Request(UIStateID state, UIStateStyle style, const std::vector<std::string>& parameters) {
    // An additive request ends by setting m_nextState back to m_currentState, which would lose the
    // target of a switch still under way, so it is dropped here.
    if (style == UIStateStyle::additive && m_nextState != m_currentState) return;

    if (state == UIStateID::store) {
        // The store is a screen over the current state, never a state of its own.
        static const std::string kEmpty;
        // Element 0 is skipped: the category is element 1 and the item element 2. With two
        // elements the item is empty, and with fewer both are.
        const std::string& category = parameters.size() > 1 ? parameters[1] : kEmpty;
        const std::string& item = parameters.size() > 2 ? parameters[2] : kEmpty;
        if (GameServices::IsDefault<IStoreScreen>(world()))
            engine::Log::Warning("UIManager: SetState - store is not available");
        else
            GameServices::Get<IStoreScreen>(world()).Show(category, item);
        return;
    }

    m_nextState = state;
    m_style = style;
    const UIStateData* next = Data(state);
    if (!next) engine::Log::Warning("UISystem: SetState - " + Name(state) + " data not found!");

    const bool instant = style == UIStateStyle::instant;
    if (m_currentState != UIStateID::undef) {
        bool hidAny = false;
        const UIStateData* current = Data(m_currentState);
        if (style != UIStateStyle::additive && current) {
            // Copy: a panel's Show may ask for another state.
            const auto leaving = current->visibleGroups;
            for (const auto& ref : leaving) {
                UIGroup* g = ref.get();
                // Panels that both states use stay up. Going from panels A and B to B and C hides
                // only A; B and C then get Show(true).
                if (!g || (next && next->Contains(*g))) continue;
                g->Show(false, m_nextState, m_currentState, instant, {});
                RestartFrameRateTimer();
                hidAny = true;
            }
        }
        // The rest happens in CheckStates once the leaving panels are down. The parameters are not
        // kept for that, so the new panels receive an empty list.
        if (style == UIStateStyle::standard && hidAny && current) return;
    }
    ApplyNextState(instant, parameters);
}

void UIManager::ApplyNextState(bool instant, const std::vector<std::string>& parameters) {
    const UIStateData* next = Data(m_nextState);
    if (!next) {
        engine::Log::Error("UIManager.ApplyNextState: next state is null");
        return;
    }
    if (debug) engine::Log::Info("UIManager.ApplyNextState " + Name(m_nextState));
    // Show may lead to another request that changes m_nextState; the copy gives each panel in this
    // loop the same target.
    const UIStateID target = m_nextState;
    const auto showing = next->visibleGroups;
    for (const auto& ref : showing)
        if (UIGroup* g = ref.get()) g->Show(true, target, m_currentState, instant, parameters);
    RestartFrameRateTimer();
    // The extra panels lie over the current state, which stays as it is, and no event is raised.
    // Opening worldMap over ingame leaves both fields at ingame, so no switch counts as pending.
    if (m_style == UIStateStyle::additive) {
        m_nextState = m_currentState;
        return;
    }
    // True when the current state was requested again, or when a hide report already finished the
    // switch through CheckStates. The panels have been shown again, but the event must not be
    // raised and m_prevState must not be overwritten.
    if (m_currentState == m_nextState) return;
    FinishSwitch();
}

// The order matters to listeners: during the event, currentState() and prevState() are already
// new, while currentGamestate() still has its old value. The data is looked up after the event, so
// a switch made by a listener is taken into account.
void UIManager::FinishSwitch() {
    m_prevState = m_currentState;
    m_currentState = m_nextState;
    OnStateChange().Raise(m_currentState);
    const UIStateData* now = Data(m_currentState);
    if (now && now->isGamestate) m_currentGamestate = m_currentState;
}

void UIManager::OnGroupHidden(UIGroup& group, bool) {
    if (!s_instance) return;
    if (s_instance->debug) engine::Log::Info("UIManager.OnGroupHidden: " + group.gameObject().name());
    s_instance->CheckStates();
}

// Runs on each hide report and goes on only when the last leaving panel is down. If A and B must
// leave, the report for A returns early while B is still active.
void UIManager::CheckStates() {
    if (m_currentState == m_nextState) return;
    const UIStateData* next = Data(m_nextState);
    const UIStateData* current = Data(m_currentState);
    if (next && current) {
        for (const auto& ref : current->visibleGroups) {
            const UIGroup* g = ref.get();
            // Panels that the next state also shows are left out of the test; they stay active, so
            // waiting for them would never end.
            if (g && !next->Contains(*g) && g->uiActive) return;
        }
        if (debug) engine::Log::Info("UIManager.CheckStates: apply state " + Name(m_nextState));
        const auto showing = next->visibleGroups;
        for (const auto& ref : showing)
            if (UIGroup* g = ref.get()) g->Show(true, m_nextState, m_currentState, false, {});
    }
    FinishSwitch();
}

// Uses a normal switch, so FinishSwitch makes the state being left the new previous one. With
// previous A and current B, one call leads to A and a second one back to B.
void UIManager::RevertState(bool setCamFree) {
    if (!s_instance) return;
    SetState(s_instance->m_prevState, UIStateStyle::standard);
    if (setCamFree) GameServices::Get<ISceneCamera>(s_instance->world()).SetCamFree();
}

// Counts both a pending state switch and a running overlay transition; Back ignores presses during
// either.
bool UIManager::IsTransitionActive() {
    if (!s_instance) return false;
    if (s_instance->m_currentState != s_instance->m_nextState) return true;
    return OverlaySwitcher::transitionActive();
}

void UIManager::Reset() {
    for (UIGroup* g : groups()) {
        g->Reset();
        g->ResetAnimator();
    }
}

void UIManager::OnBack() {
    if (s_instance) s_instance->Back();
}

// Offers the press to one part after another, and the first that takes it ends the chain. The
// order therefore sets the priority: popups come before the store, the store before the panels,
// and quitting is reached only when nobody wanted the press.
void UIManager::Back() {
    engine::World& w = world();
    if (IsTransitionActive()) return;
    if (GameServices::Get<IAdManager>(w).IsVideoAdShowing()) return;
    if (GameServices::Get<ICrossPromo>(w).OnBack()) return;
    // Asked again because the calls since the first test could have requested a state.
    if (m_currentState != m_nextState) return;
    // Falls back to the popup layer's own instance when no popup group was assigned.
    PopupManager* layer = popupGroup ? popupGroup.get() : PopupManager::instance();
    if (layer && layer->OnBack()) return;
    if (GameServices::Get<IStoreScreen>(w).OnBack()) return;
    for (UIGroup* g : groupsSortedOnBack())
        if (g->OnBack()) return;
    if (GameServices::Get<IWheelOfFortune>(w).OnBack()) return;
    if (m_currentState == UIStateID::start) {
        engine::Log::Info("UIManager.OnBack: quit");
        GameServices::Get<IOperatingSystem>(w).QuitApp();
    }
}

void UIManager::OnFrame() {
    if (m_duplicate) return;
    // Problems found below the screens (a save kept aside, progress that cannot be saved): the
    // player hears of each once, in a popup that waits its turn behind others.
    if (auto* notices = world().services().Get<engine::PlayerNotices>())
        for (const std::string& textId : notices->TakeNew())
            ShowPopup(PopupType::simpleText, LocaManager::GetString(textId), {});
    if (engine::Input::Of(world()).backPressed()) Back();
    // Zero or below means no countdown is running, so the rate is set once per quiet period. After
    // a panel change the timer starts at 2 seconds; when it runs out, the rate becomes 20 for a
    // state with reducePerformance and the standard one otherwise.
    if (m_timerPerformanceChange > 0.0f) {
        m_timerPerformanceChange -= time().frameDeltaTime();
        if (m_timerPerformanceChange <= 0.0f) {
            if (const UIStateData* d = Data(m_currentState))
                world().time().SetTargetFrameRate(d->reducePerformance ? kReducedFrameRate : m_frameRateStd);
        }
    }
}

bool UIManager::StableSceneLoaded() const {
    return GameServices::Get<IStableScene>(world()).IsStableSceneLoaded();
}

// Without a manager the link counts as not handled, and the failure is logged as well.
bool UIManager::OnDeepLinkActivated(const std::string& url) {
    const bool handled = s_instance && s_instance->HandleDeepLink(url);
    if (!handled) engine::Log::Info("Deeplink failed");
    return handled;
}

// Both refusals come before anything is changed, so a caller that gets false can still choose
// another state, as OnEnabled does.
bool UIManager::HandleDeepLink(const std::string& url) {
    const std::optional<DeepLink> link = DeepLinkParser::Parse(url);
    if (!link) return false;
    const UIStateID state = link->state;
    if (!DeepLinkPolicy::Accepts(state, Data(state) != nullptr, StableSceneLoaded())) return false;

    m_prevState = UIStateID::ingame;
    UIStateStyle style = UIStateStyle::instant;
    if (state == UIStateID::horseDeco) {
        // Only the modes a decoration screen can be in; anything else leaves the mode alone.
        const std::string& mode = link->Parameter(1);
        if (mode == "undef" || mode == "coiffe" || mode == "deco" || mode == "all")
            GameServices::Get<IHorseDecoScreens>(world()).SelectMode(mode);
    } else if (state == UIStateID::worldMap) {
        // The map is added on top, so the panels already shown are not hidden.
        style = UIStateStyle::additive;
    } else if (state == UIStateID::store) {
        // Request never makes the store a state, so ingame is set first to have a state beneath
        // it.
        SetState(UIStateID::ingame, UIStateStyle::instant);
    }
    SetState(state, style, link->parameters);
    return true;
}

void UIManager::OnNavigationButton(UIStateID caller, int direction) {
    if (!s_instance || s_instance->switchOrder.empty()) return;
    const auto& order = s_instance->switchOrder;
    const auto it = std::find(order.begin(), order.end(), caller);
    if (it == order.end()) return;
    const long n = static_cast<long>(order.size());
    // The second modulo is needed because % keeps the sign in C++. With 4 entries, position 0 and
    // direction -1 give -1, then 3 after adding 4; position 3 and direction 1 give 0.
    const long index = (((it - order.begin()) + direction) % n + n) % n;
    // What a navigation button should then do is not settled; it only logs the neighbour.
    engine::Log::Info("UIManager.OnNavigationButton: " + Name(caller) + " -> " +
                      Name(order[static_cast<size_t>(index)]));
}

void UIManager::ShowPopup(PopupType type, const std::string& text, OnPopupButtonDelegate callback) {
    // A lone text goes into the second slot and the first stays empty. The overloads with sprites
    // put a lone text into the first slot instead.
    PopupManager::Show(type, PopupTexts{std::string(), text}, {}, std::move(callback));
}
void UIManager::ShowPopup(PopupType type, const std::vector<std::string>& texts,
                          OnPopupButtonDelegate callback) {
    PopupManager::Show(type, ToTexts(texts), {}, std::move(callback));
}
void UIManager::ShowPopup(PopupType type, const std::string& text, const Sprite& sprite,
                          OnPopupButtonDelegate callback) {
    // A single sprite is wrapped in a list of one, since PopupManager::Show takes a list.
    PopupManager::Show(type, PopupTexts{text}, {sprite}, std::move(callback));
}
void UIManager::ShowPopup(PopupType type, const std::vector<std::string>& texts, const Sprite& sprite,
                          OnPopupButtonDelegate callback) {
    PopupManager::Show(type, ToTexts(texts), {sprite}, std::move(callback));
}
void UIManager::ShowPopup(PopupType type, const std::string& text, const std::vector<Sprite>& sprites,
                          OnPopupButtonDelegate callback) {
    PopupManager::Show(type, PopupTexts{text}, sprites, std::move(callback));
}
void UIManager::ShowPopup(PopupType type, const std::vector<std::string>& texts,
                          const std::vector<Sprite>& sprites, OnPopupButtonDelegate callback) {
    // The texts are copied into the popup layer's own container type, while the callback is moved
    // on and is empty of use here afterwards.
    PopupManager::Show(type, ToTexts(texts), sprites, std::move(callback));
}

} // namespace UISystem
