/*
 * Builds a small UI tree for tests, in which each panel logs its Show calls and waits for the test
 * to move its fade on. UiWorld creates an inactive root, the panels, an optional popup layer and
 * then the manager, and gives the manager a state table pointing at those panels. A test calls
 * Start to activate the root, drives the manager, and delivers the fade notices with LeaveAll and
 * ArriveAll, or panel by panel. Fake services pass calls on to function hooks; a hook left unset
 * does nothing or answers false.
 */
#pragma once
// A world with a UI manager and panels made in code: panels report their fades only when a test
// says so, which is how the switch rules show.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/services/IOperatingSystem.h"
#include "game/core/services/IScreens.h"
#include "game/core/services/IStoreScreen.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIGroup.h"
#include "game/ui/UIManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

using namespace UISystem;

// A panel that records what it was told.
class TestGroup : public UIGroup {
public:
    // One Show call as received, except for lastState, which isn't kept. The parameters are
    // copied, so they outlast the call.
    struct Call {
        bool show;
        UIStateID newState;
        bool instant;
        std::vector<std::string> parameters;
    };
    std::vector<Call> calls;
    bool takesBack = false;
    // Not owned. Several panels can share one vector, which then shows the order in which they
    // were asked; null turns the logging off.
    std::vector<std::string>* backLog = nullptr;

    void Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override {
        // Logged before the base class runs, so a nested Show on this panel would appear after the
        // call that caused it.
        calls.push_back({show, newState, instant, parameters});
        UIGroup::Show(show, newState, lastState, instant, parameters);
    }
    bool OnBack() override {
        // The name is logged even when the panel declines, so the log shows who was asked and not
        // just who accepted.
        if (backLog) backLog->push_back(gameObject().name());
        return takesBack;
    }
    // The controller's notices, as a fade would send them.
    void Arrive() { OnAnimEvent(UIAnimEventType::visible); }
    void Leave() { OnAnimEvent(UIAnimEventType::leftHide); }
    // Counts the calls of one kind: after show, hide, show, ShowCount(true) is 2 and
    // ShowCount(false) is 1.
    int ShowCount(bool show) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.show == show;
        return n;
    }
};

struct StateSpec {
    UIStateID id;
    // Each name must also be in the groupNames given to UiWorld, or its constructor throws from
    // at().
    std::vector<std::string> groups;
    bool isGamestate = false;
    bool reducePerformance = false;
};

// Screens and parts the UI manager reaches through the world's services, answered by functions
// a test sets.
struct FakeStoreScreen : IStoreScreen {
    std::function<void(const std::string& category, const std::string& item)> show;
    void Show(const std::string& category, const std::string& item) override {
        if (show) show(category, item);
    }
    bool OnBack() override { return false; }
};
struct FakeOperatingSystem : IOperatingSystem {
    std::function<void()> quit;
    void OpenAppSettings() override {}
    void QuitApp() override {
        if (quit) quit();
    }
};
struct FakeCrossPromo : ICrossPromo {
    std::function<bool()> back;
    // Calling an empty std::function throws, so the hook is tested first and an unset one answers
    // false.
    bool OnBack() override { return back && back(); }
};
struct FakeStableScene : IStableScene {
    std::function<bool()> loaded;
    bool IsStableSceneLoaded() const override { return loaded && loaded(); }
};
struct FakeDecoScreens : IHorseDecoScreens {
    std::function<void(const std::string& mode)> select;
    void SelectMode(std::string_view mode) override {
        // The view is copied into a string, so the hook may keep what it gets.
        if (select) select(std::string(mode));
    }
};

// Installs a fake of that interface in the world and hands it back for the test to fill.
template <class Interface, class Fake> Fake& Install(engine::World& world) {
    // The local pointer ends with this function, so the returned reference is good only while the
    // world's services hold the fake.
    auto fake = std::make_shared<Fake>();
    world.services().Provide<Interface>(fake);
    return *fake;
}

class UiWorld {
public:
    explicit UiWorld(const std::vector<std::string>& groupNames, const std::vector<StateSpec>& states,
                     bool withPopupLayer = false) {
        root = &world.CreateObject("UI");
        // Inactive while the tree is assembled, so panels, popup layer, manager and states are all
        // set before Start switches it on.
        root->SetActive(false);
        for (const auto& name : groupNames) {
            auto& go = world.CreateObject(name, &root->transform());
            // The map only points at panels that live in the world. If a name is given twice, it
            // finds the later panel.
            groups[name] = &go.AddComponent<TestGroup>();
        }
        if (withPopupLayer) {
            auto& go = world.CreateObject("Popups", &root->transform());
            layer = &go.AddComponent<PopupManager>();
        }
        manager = &root->AddComponent<UIManager>();
        std::vector<UIStateData> data;
        for (const auto& s : states) {
            UIStateData d;
            d.id = s.id;
            d.isGamestate = s.isGamestate;
            d.reducePerformance = s.reducePerformance;
            for (const auto& g : s.groups)
                d.visibleGroups.emplace_back(groups.at(g));
            data.push_back(std::move(d));
        }
        manager->UseStates(std::move(data));
    }
    // Each call to one of these accessors makes a new fake with empty hooks, so keep the reference
    // when setting more than one.
    FakeStoreScreen& storeScreen() { return Install<IStoreScreen, FakeStoreScreen>(world); }
    FakeOperatingSystem& os() { return Install<IOperatingSystem, FakeOperatingSystem>(world); }
    FakeCrossPromo& crossPromo() { return Install<ICrossPromo, FakeCrossPromo>(world); }
    FakeStableScene& stableScene() { return Install<IStableScene, FakeStableScene>(world); }
    FakeDecoScreens& decoScreens() { return Install<IHorseDecoScreens, FakeDecoScreens>(world); }

    void Start() { root->SetActive(true); }
    // Uses at(), so a mistyped name throws instead of inserting a null panel.
    TestGroup& operator[](const std::string& name) { return *groups.at(name); }
    // Every panel that was told to hide reports that it left.
    void LeaveAll() {
        // Picks panels told to hide that are still active. One that has already left gets no
        // second notice, and the order is by name, not by creation.
        for (auto& [name, g] : groups)
            if (!g->uiShow && g->uiActive) g->Leave();
    }
    void ArriveAll() {
        // The mirror case: panels told to show that aren't active yet.
        for (auto& [name, g] : groups)
            if (g->uiShow && !g->uiActive) g->Arrive();
    }
    void ClearCalls() {
        for (auto& [name, g] : groups)
            g->calls.clear();
    }

    // Declared first because the pointers below lead to objects that this world owns.
    engine::World world;
    engine::GameObject* root = nullptr;
    UIManager* manager = nullptr;
    PopupManager* layer = nullptr;
    std::map<std::string, TestGroup*> groups;
};

} // namespace uitest
