/*
 * Lets scenario scripts stock, check and choose boosters. The two stock commands find the item by
 * name and work directly on the inventory. Choosing goes through the real screen: frames are run
 * until the entry's button can be tapped, a tap is sent to its centre, and the inventory is asked
 * whether the choice flipped. When that fails, the message carries the current selection or the
 * reason why the entry could not be tapped.
 */
#include "game/economy/EconomyScenarioCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/BoosterSelection.h"
#include "game/inventory/Inventory.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiScenarioCommands.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Economy {

using Args = engine::ScenarioRunner::Args;

namespace {

constexpr float kScreenWaitSeconds = 3.0f;

void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

// A configured item by id or by kind name; null (with the reason given) otherwise.
Item* FindItem(engine::ScenarioRunner& r, const std::string& name) {
    if (!Inventory::instance()) {
        r.Fail("no inventory is running yet (run a frame first)");
        return nullptr;
    }
    if (Item* item = Inventory::GetItem(name)) return item;
    // Ids are tried before kind names. Lookup by kind yields a reference rather than a pointer, so
    // an empty id is what marks a kind without a configured item.
    if (const auto type = engine::ParseEnum<Item::Type>(name)) {
        Item& item = Inventory::GetItem(*type);
        if (!item.id().empty()) return &item;
    }
    r.Fail("no booster item '" + name + "'");
    return nullptr;
}

bool ParseCount(engine::ScenarioRunner& r, const std::string& text, int32_t& out) {
    long long n = 0;
    if (!r.ParseInt(text, n)) return false;
    // Checked in the wide type before narrowing: 3000000000 parses, but lies above 2147483647 and
    // is refused instead of wrapping. Negative counts pass.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return r.Fail("count out of range: " + text);
    out = static_cast<int32_t>(n);
    return true;
}

std::string SelectionText() {
    std::string text;
    for (Item::Type type : Inventory::GetActiveBonuses())
        text += (text.empty() ? "" : " ") + engine::ToString(type);
    return text.empty() ? "none" : text;
}

// Lets the screen come up (a state switch and a fade take some frames).
bool WaitForEntry(engine::ScenarioHost& host, Item::Type type, engine::Button*& button) {
    // The wait is counted in frames: 0.05 seconds per frame gives 60. The lower bound of 0.001
    // avoids a division by zero and limits the wait to 3000 frames.
    const int frames = static_cast<int>(std::ceil(kScreenWaitSeconds / std::max(host.frameTime(), 0.001f)));
    for (int i = 0;; ++i) {
        // Screen, entry and button are looked up again on every pass, because a frame in between
        // can fill the screen anew and replace its entries.
        BoosterSelection* screen = BoosterSelection::instance();
        BoosterSelectionEntry* entry = BoosterSelection::EntryOf(type);
        button = entry ? entry->GetComponent<engine::Button>() : nullptr;
        const bool ready = screen &&
                           UISystem::UIManager::currentState() == UISystem::UIStateID::boosterSelection &&
                           screen->uiActive && button && button->gameObject().activeInHierarchy() &&
                           button->IsInteractable();
        // Shown, but this course offers no boosters: no need to wait.
        const bool listHidden =
            screen && screen->uiActive && screen->boosterList && !screen->boosterList->activeInHierarchy();
        // Tested before a frame is run, so a screen that is already up costs none. After the last
        // frame there is one more look.
        if (ready || listHidden || i >= frames) return ready;
        Frame(host);
    }
}

// Goes from the widest cause to the narrowest, so the first match is the most useful message. An
// entry without a button has the disabled look, hence the stack in that text.
std::string WhyNotTappable(const Item& item) {
    BoosterSelection* screen = BoosterSelection::instance();
    if (!screen) return "there is no booster selection screen";
    if (UISystem::UIManager::currentState() != UISystem::UIStateID::boosterSelection)
        return "the UI state is " + engine::ToString(UISystem::UIManager::currentState()) +
               ", not boosterSelection";
    if (screen->boosterList && !screen->boosterList->activeInHierarchy())
        return "the booster list is hidden on this course";
    BoosterSelectionEntry* entry = BoosterSelection::EntryOf(item.type());
    if (!entry) return "the screen shows no entry for " + item.id();
    if (!entry->GetComponent<engine::Button>())
        return item.id() + " cannot be chosen (its stack is " + std::to_string(item.stack) + ")";
    return "the entry of " + item.id() + " is not an active, interactable button";
}

} // namespace

// The handlers hold the runner and the host by reference, so both must live as long as the
// commands can be run.
void AddEconomyScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("add-item", 2, "add-item NAME N", [&r](const Args& a) {
        Item* item = FindItem(r, a[0]);
        int32_t count = 0;
        if (!item || !ParseCount(r, a[1], count)) return false;
        Inventory::Add(item->type(), count);
        return true;
    });
    r.Register("expect-item", 2, "expect-item NAME N", [&r](const Args& a) {
        Item* item = FindItem(r, a[0]);
        int32_t count = 0;
        if (!item || !ParseCount(r, a[1], count)) return false;
        return r.Expect(item->stack == count, a[0] + " stack " + a[1], std::to_string(item->stack));
    });
    r.Register("boosters", 1, "boosters NAME...|none", [&r, &host](const Args& a) {
        if (a.size() == 1 && a[0] == "none") {
            // "none" clears nothing: it checks that the selection is already empty and fails
            // otherwise.
            if (!Inventory::GetActiveBonuses().empty())
                return r.Fail("boosters are chosen already: " + SelectionText());
            return true;
        }
        // Names are tapped in the order given. Two of one category both pass, but the second tap
        // unmarks the first, so just the second stays chosen.
        for (const std::string& name : a) {
            Item* item = FindItem(r, name);
            if (!item) return false;
            engine::Button* button = nullptr;
            if (!WaitForEntry(host, item->type(), button))
                return r.Fail("cannot choose " + name + ": " + WhyNotTappable(*item));
            // A tap toggles, so the test is for a change and not for "active": naming a booster
            // that is already chosen takes it out again and succeeds.
            const bool before = Inventory::IsActive(item->type());
            if (!UISystem::TapAtCentre(host, *button))
                return r.Fail("the entry of " + name + " did not receive the tap");
            if (Inventory::IsActive(item->type()) == before)
                return r.Fail("tapping " + name + " did not change the selection (" + SelectionText() + ")");
        }
        engine::Log::Info("Scenario: boosters chosen: " + SelectionText());
        return true;
    });
}

} // namespace Economy
