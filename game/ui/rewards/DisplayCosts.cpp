/*
 * Writes a price into two holder objects and shows the one that matches whether the store's coins
 * cover it. SetCosts refreshes texts and status, and OnStarted uses it to apply the authored
 * values. OnFrame rechecks only the status, so a changed balance shows by itself, but a changed
 * price must go through SetCosts.
 */
#include "game/ui/rewards/DisplayCosts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Text.h"
#include "game/core/services/IStoreLink.h"

#include <string>

namespace UISystem {

namespace {
void WriteValue(engine::GameObject* holder, int32_t value) {
    if (!holder) return;
    for (engine::Text* t : holder->GetComponentsInChildren<engine::Text>(true))
        t->SetText(std::to_string(value));
}
} // namespace

void DisplayCosts::VisitFields(engine::FieldArchive& a) {
    a("objAvailable", objAvailable);
    a("objTooExpensive", objTooExpensive);
    a("value", value);
    int32_t type = static_cast<int32_t>(currency);
    a("currency", type);
    // Assigned back so that a number the archive put into type reaches the enum.
    currency = static_cast<FlyingObjectType>(type);
}

void DisplayCosts::SetCosts(int32_t newValue, FlyingObjectType newCurrency) {
    value = newValue;
    currency = newCurrency;
    WriteValue(objAvailable.get(), value);
    WriteValue(objTooExpensive.get(), value);
    UpdateStatus();
}

void DisplayCosts::UpdateStatus() {
    // For other currencies both holders keep their current active state.
    if (currency != FlyingObjectType::coin) return;
    const IStoreLink* store = world().services().Get<IStoreLink>();
    // An exact balance is enough (50 coins for a price of 50); no store counts as too expensive.
    const bool affordable = store && store->coins() >= value;
    if (engine::GameObject* o = objAvailable.get(); o && o->activeSelf() != affordable)
        o->SetActive(affordable);
    if (engine::GameObject* o = objTooExpensive.get(); o && o->activeSelf() == affordable)
        o->SetActive(!affordable);
}

void DisplayCosts::OnStarted() {
    SetCosts(value, currency);
}

void DisplayCosts::OnFrame() {
    UpdateStatus();
}

} // namespace UISystem
