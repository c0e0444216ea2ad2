#include "game/ui/UiScenarioCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/services/LocaManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSetup.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

using Args = engine::ScenarioRunner::Args;

namespace {

// One frame of the whole program, so what a command queued is delivered.
void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

} // namespace

void AddUiScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("back", 0, "back", [&host](const Args&) {
        UIManager::OnBack();
        Frame(host);
        return true;
    });
    r.Register("deeplink", 1, "deeplink URL", [&host](const Args& a) {
        // The platform delivers links on a later frame, never inside the caller's code.
        const std::string url = a[0];
        host.world().Post([url] { UIManager::OnDeepLinkActivated(url); });
        Frame(host);
        return true;
    });
    r.Register("locale", 1, "locale CODE", [&r, &host](const Args& a) {
        if (!LocaManager::initialized()) return r.Fail("no text service");
        LocaManager::SetLocale(a[0]);
        Frame(host);
        return true;
    });
    r.Register("expect-state", 1, "expect-state UISTATE", [&r](const Args& a) {
        const auto want = engine::ParseEnum<UIStateID>(a[0]);
        if (!want) return r.Fail("not a UI state: " + a[0]);
        const UIStateID now = UIManager::currentState();
        std::string found = engine::ToString(now);
        if (UIManager::nextState() != now)
            found += " (switching to " + engine::ToString(UIManager::nextState()) + ")";
        return r.Expect(now == *want && UIManager::nextState() == now, "UI state " + a[0], found);
    });
    r.Register("expect-popup", 1, "expect-popup TYPE|none", [&r](const Args& a) {
        PopupManager* layer = PopupManager::instance();
        const bool open = layer && layer->IsPopupOpen();
        const std::string found = open ? engine::ToString(layer->queue().front().type) : "none";
        if (a[0] == "none") return r.Expect(!open, "no popup", found);
        if (!engine::ParseEnum<PopupType>(a[0])) return r.Fail("not a popup type: " + a[0]);
        return r.Expect(found == a[0], "popup " + a[0], found);
    });
    r.Register("answer", 1, "answer yes|no|later|close", [&r, &host](const Args& a) {
        if (a[0] != "yes" && a[0] != "no" && a[0] != "later" && a[0] != "close")
            return r.Fail("answer must be yes, no, later or close");
        PopupManager* layer = PopupManager::instance();
        if (!layer || !layer->IsPopupOpen()) return r.Fail("no popup to answer");
        layer->OnButton(a[0]);
        Frame(host);
        return true;
    });
}

void RegisterUiScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host) {
    AddUiScenarioCommands(runner, host);
}

} // namespace UISystem
