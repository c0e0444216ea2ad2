/*
 * Shows one entry per item type, keeps the counters current and ties the panel to the wheel of
 * fortune. Show rebuilds the entries through Fill; from then on an inventory change finds its
 * entry through EntryOf, which updates the text, plays a sound and may trigger an animation. Wheel
 * events lock the back button during a spin and close the panel once the wheel is hidden. Back
 * presses go to the wheel if one is registered, otherwise to Close.
 */
#include "game/economy/BoosterInventory.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IWheelOfFortune.h"
#include "game/inventory/Inventory.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

using UISystem::UIManager;
using UISystem::UIStateID;
namespace Widgets = UISystem::UiWidgetAccess;

// ---- BoosterInventoryEntry ------------------------------------------------------------

void BoosterInventoryEntry::VisitFields(engine::FieldArchive& a) {
    a("counter", counter);
    a("icon", icon);
}

void BoosterInventoryEntry::SetData(const Item& shown) {
    // Keeps the item's address, not a copy, so the item must outlive the entry; OnStackChanged
    // reads the current stack through it.
    item = &shown;
    Widgets::SetText(counter.get(), std::to_string(shown.stack));
    Widgets::SetSprite(icon.get(), shown.icon());
}

void BoosterInventoryEntry::OnStackChanged() {
    if (item) Widgets::SetText(counter.get(), std::to_string(item->stack));
    GameServices::Get<ISoundPlayer>(world()).Play("boosterAdded");
    const double now = time().realtimeSinceStartup();
    // The sound plays on every change, the animation at most once per interval. A change that is
    // held back leaves the timestamp alone, so a steady stream of changes cannot postpone the next
    // animation forever.
    if (now - lastFxTimestamp <= kAddedFxInterval) return;
    if (auto* animator = GetComponent<engine::Animator>(); animator && animator->HasParameter("added"))
        animator->SetTrigger("added");
    lastFxTimestamp = now;
}

engine::Vec2 BoosterInventoryEntry::GetTarget() const {
    const engine::GameObject* go = icon.get();
    // Without an icon the answer is (0, 0), the same as for a missing panel or entry, so callers
    // cannot tell these cases from a real target at the origin.
    if (!go) return engine::Vec2(0.0f);
    const engine::Vec3 p = go->transform().position();
    return {p.x, p.y};
}

// ---- BoosterInventory -----------------------------------------------------------------

void BoosterInventory::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("btnBack", btnBack);
    a("entryTemplate", entryTemplate);
}

void BoosterInventory::OnCreated() {
    UIGroup::OnCreated();
    // The first panel created stays the one that the static GetTarget asks, until it is destroyed.
    if (!s_instance) s_instance = this;
    if (engine::GameObject* t = entryTemplate.get()) t->SetActive(false);
}

void BoosterInventory::OnStarted() {
    // The callbacks capture `this`, so OnDestroyed has to clear the subscriptions before the panel
    // is gone.
    m_subscriptions +=
        Inventory::OnChanged().Subscribe([this](Item::Type type) { OnInventoryUpdated(type); });
    m_subscriptions +=
        OnWheelSpinStarted().Subscribe([this](bool) { Widgets::SetInteractable(btnBack.get(), false); });
    m_subscriptions +=
        OnWheelSpinStopped().Subscribe([this] { Widgets::SetInteractable(btnBack.get(), true); });
    m_subscriptions += OnWheelShown().Subscribe([this](bool shown) {
        if (!shown) Close();
    });
}

void BoosterInventory::OnDestroyed() {
    m_subscriptions.Clear();
    if (s_instance == this) s_instance = nullptr;
}

void BoosterInventory::Init() {
    UIGroup::Init();
    if (engine::GameObject* t = entryTemplate.get()) t->SetActive(false);
}

void BoosterInventory::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                            const std::vector<std::string>& parameters) {
    if (show) GameServices::Get<IWheelOfFortune>(world()).Show();
    // Runs when hiding too, so the entries are rebuilt in both directions.
    Fill();
    UIGroup::Show(show, newState, lastState, instant, parameters);
}

void BoosterInventory::Fill() {
    // The old entries go first, or each Show would add another full set. A missing template
    // therefore leaves the panel empty rather than outdated.
    for (const engine::Ref<BoosterInventoryEntry>& entry : entries)
        if (BoosterInventoryEntry* e = entry.get()) world().Destroy(e->gameObject());
    entries.clear();
    engine::GameObject* source = entryTemplate.get();
    if (!source) {
        engine::Log::Error("BoosterInventory.Fill: no entry template");
        return;
    }
    for (Item::Type type : Inventory::itemTypes()) {
        engine::GameObject& copy = engine::Instantiate(*source, source->transform().parent(), false);
        // Named after the item, so a script or a log can tell the entries apart.
        copy.SetName(Inventory::GetItem(type).id());
        // The template is kept inactive as a mere source, so each copy has to be switched on.
        copy.SetActive(true);
        auto* entry = copy.GetComponent<BoosterInventoryEntry>();
        if (!entry) {
            engine::Log::Error("BoosterInventory.Fill: the entry template has no BoosterInventoryEntry");
            world().Destroy(copy);
            continue;
        }
        entry->SetData(Inventory::GetItem(type));
        entries.emplace_back(entry);
    }
}

BoosterInventoryEntry* BoosterInventory::EntryOf(Item::Type type) const {
    for (const engine::Ref<BoosterInventoryEntry>& ref : entries)
        if (BoosterInventoryEntry* entry = ref.get(); entry && entry->item && entry->item->type() == type)
            return entry;
    return nullptr;
}

void BoosterInventory::OnInventoryUpdated(Item::Type type) {
    BoosterInventoryEntry* entry = EntryOf(type);
    // Before the first Show there are no entries and the change is dropped here; nothing is lost,
    // because Fill reads the current stacks.
    if (!entry) return;
    engine::Log::Info("BoosterPanel.OnInventoryUpdated: " + engine::ToString(type));
    entry->OnStackChanged();
}

engine::Vec2 BoosterInventory::GetTarget(Item::Type type) {
    if (!s_instance) return engine::Vec2(0.0f);
    const BoosterInventoryEntry* entry = s_instance->EntryOf(type);
    return entry ? entry->GetTarget() : engine::Vec2(0.0f);
}

bool BoosterInventory::OnBack() {
    if (!uiShow) return UIGroup::OnBack();
    // The wheel is asked first; the group's own handling runs only if the wheel returns false.
    if (!GameServices::IsDefault<IWheelOfFortune>(world()))
        return GameServices::Get<IWheelOfFortune>(world()).OnBack() || UIGroup::OnBack();
    // No wheel to close with it: the panel, added over the screen, closes itself.
    Close();
    return true;
}

void BoosterInventory::Close() {
    // Both a back press and the wheel's shown event can lead here, so a call on a hidden panel
    // must do nothing.
    if (!uiShow) return;
    // Entered as a state of its own (a link) rather than added over one: go back to the
    // screen before, so closing never leaves an empty screen.
    if (UIManager::currentState() == UIStateID::boosterInventory) {
        UIManager::RevertState(false);
        return;
    }
    // Hiding an added panel changes no screen state, so the current state is passed as both the
    // new and the last one.
    Show(false, UIManager::currentState(), UIManager::currentState(), false, {});
}

void BoosterInventory::OnButton(const std::string& id) {
    if (id == "back")
        OnBackButton();
    else
        UIGroup::OnButton(id);
}

void BoosterInventory::OnBackButton() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    // With a wheel registered, the button only asks the wheel to go back; the panel itself closes
    // when OnWheelShown reports false.
    if (!GameServices::IsDefault<IWheelOfFortune>(world()))
        GameServices::Get<IWheelOfFortune>(world()).OnBack();
    else
        Close();
}
