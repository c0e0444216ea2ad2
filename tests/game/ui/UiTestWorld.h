#pragma once
// A world with a UI manager and panels made in code: panels report their fades only when a test
// says so, which is how the switch rules show.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIGroup.h"
#include "game/ui/UIHooks.h"
#include "game/ui/UIManager.h"

#include <map>
#include <string>
#include <vector>

namespace uitest {

using namespace UISystem;

// A panel that records what it was told.
class TestGroup : public UIGroup {
public:
    struct Call {
        bool show;
        UIStateID newState;
        bool instant;
        std::vector<std::string> parameters;
    };
    std::vector<Call> calls;
    bool takesBack = false;
    std::vector<std::string>* backLog = nullptr;

    void Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override {
        calls.push_back({show, newState, instant, parameters});
        UIGroup::Show(show, newState, lastState, instant, parameters);
    }
    bool OnBack() override {
        if (backLog) backLog->push_back(gameObject().name());
        return takesBack;
    }
    // The controller's notices, as a fade would send them.
    void Arrive() { OnAnimEvent(UIAnimEventType::visible); }
    void Leave() { OnAnimEvent(UIAnimEventType::leftHide); }
    int ShowCount(bool show) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.show == show;
        return n;
    }
};

struct StateSpec {
    UIStateID id;
    std::vector<std::string> groups;
    bool isGamestate = false;
    bool reducePerformance = false;
};

class UiWorld {
public:
    explicit UiWorld(const std::vector<std::string>& groupNames, const std::vector<StateSpec>& states,
                     bool withPopupLayer = false) {
        UIHooks::Get() = UIHooks{};
        root = &world.CreateObject("UI");
        root->SetActive(false);
        for (const auto& name : groupNames) {
            auto& go = world.CreateObject(name, &root->transform());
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
    ~UiWorld() { UIHooks::Get() = UIHooks{}; }

    void Start() { root->SetActive(true); }
    TestGroup& operator[](const std::string& name) { return *groups.at(name); }
    // Every panel that was told to hide reports that it left.
    void LeaveAll() {
        for (auto& [name, g] : groups)
            if (!g->uiShow && g->uiActive) g->Leave();
    }
    void ArriveAll() {
        for (auto& [name, g] : groups)
            if (g->uiShow && !g->uiActive) g->Arrive();
    }
    void ClearCalls() {
        for (auto& [name, g] : groups)
            g->calls.clear();
    }

    engine::World world;
    engine::GameObject* root = nullptr;
    UIManager* manager = nullptr;
    PopupManager* layer = nullptr;
    std::map<std::string, TestGroup*> groups;
};

} // namespace uitest
