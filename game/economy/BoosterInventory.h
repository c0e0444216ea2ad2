#pragma once
// The booster panel beside the wheel of fortune: one entry per booster kind with its stack,
// updated whenever a stack changes (a short "added" animation, at most once every three
// seconds per entry). Flying booster rewards aim at the entry of their kind. A UI group on its
// panel below the UI manager, shown in the state `boosterInventory`; its entries are copies
// of the template and belong to the panel.
//
// The wheel of fortune is reached through the class-wide hooks; an empty hook means there is
// no wheel and its step is skipped.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/economy/wheel/WheelEvents.h"
#include "game/inventory/Item.h"
#include "game/ui/UIGroup.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One booster kind on the panel. On each copy of the entry template.
class BoosterInventoryEntry : public engine::Component {
public:
    static constexpr double kAddedFxInterval = 3.0;

    // Authored.
    engine::Ref<engine::GameObject> counter;
    engine::Ref<engine::GameObject> icon;

    // Run time.
    const Item* item = nullptr;
    // Real time (seconds since start) of the last "added" animation.
    double lastFxTimestamp = -1.0e9;

    void VisitFields(engine::FieldArchive& a) override;

    void SetData(const Item& shown);
    // The stack changed: new counter, the sound, and the animation unless it ran lately.
    void OnStackChanged();
    engine::Vec2 GetTarget() const;
};

class BoosterInventory : public UISystem::UIGroup {
public:
    // Wheel events the panel follows (raised by the wheel when it exists, see WheelEvents).
    static engine::Event<bool>& OnWheelSpinStarted() { return WheelEvents::OnSpinStarted; } // retry flag
    static engine::Event<>& OnWheelSpinStopped() { return WheelEvents::OnSpinStopped; }
    static engine::Event<bool>& OnWheelShown() { return WheelEvents::OnShown; }

    // Authored.
    engine::Ref<engine::GameObject> btnBack;
    engine::Ref<engine::GameObject> entryTemplate;

    // Run time.
    std::vector<engine::Ref<BoosterInventoryEntry>> entries;

    void VisitFields(engine::FieldArchive& a) override;

    void Init() override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    bool OnBack() override;
    // "back": the back button.
    void OnButton(const std::string& id) override;
    void OnBackButton();
    // Hides the panel and leaves the current state as it is.
    void Close();

    void Fill();
    void OnInventoryUpdated(Item::Type type);

    static BoosterInventory* instance() { return s_instance; }
    // Where a flying booster of that kind lands: its entry's icon; zero without one.
    static engine::Vec2 GetTarget(Item::Type type);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    BoosterInventoryEntry* EntryOf(Item::Type type) const;

    static inline BoosterInventory* s_instance = nullptr;

    engine::SubscriptionSet m_subscriptions;
    bool m_templateHidden = false;
};
