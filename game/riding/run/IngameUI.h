#pragma once
// IngameUI and IngameUIDisplay: the in-game bar above every in-game screen, with the coin
// balance (where paid coins fly to), the store button and its badge. During a run (booster
// selection, riding, result, time request) the coin button does not open the store and the
// store indicator hides. IngameUI is a UI group on its panel below the UI manager, published as
// instance from creation to destruction (and the world's IIngameBar meanwhile); the display is a
// widget inside it.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/IScreens.h"
#include "game/ui/UIGroup.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

class IngameUIDisplay : public engine::Component {
public:
    // Authored.
    std::vector<engine::Ref<engine::RectTransform>> rectsToMove;
    engine::Ref<engine::RectTransform> rectTargetCoins;
    engine::Ref<engine::Text> valueCoins;
    engine::Ref<engine::GameObject> storeIndicator;
    engine::Ref<engine::Button> coinBtn;

    // Run time.
    bool riding = false;

    void VisitFields(engine::FieldArchive& a) override;

    void OnStateChanged(UISystem::UIStateID state);
    void SetCoins(int32_t coins);
    void PlaceAt(float y);
    void OnCoinButton();
    static bool IsRidingState(UISystem::UIStateID state);

protected:
    void OnStarted() override;

private:
    void Refresh();
    engine::SubscriptionSet m_subscriptions;
};

class IngameUI : public UISystem::UIGroup, public IIngameBar {
public:
    static inline IngameUI* instance = nullptr;

    // Authored.
    engine::Ref<engine::GameObject> notifierStore;
    engine::Ref<engine::Text> notifierStoreCount;
    engine::Ref<engine::GameObject> btnStore;
    engine::Ref<engine::RectTransform> anchorDisplay;
    engine::Ref<IngameUIDisplay> display;

    // Authored: the decoration refund appears at every appearance, legacy keys or not.
    bool forceCompensation = false;

    // Run time.
    bool camFreeBeforeStore = false;

    void VisitFields(engine::FieldArchive& a) override;

    void Init() override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    bool OnBack() override;
    void OnButton(const std::string& id) override;
    using UIGroup::OnAnimEvent;
    void OnAnimEvent(UISystem::UIAnimEventType type, bool instant) override;
    void Reset() override;

    // Where flying coins land (screen pixels); the screen centre without a bar.
    static engine::Vec2 GetCoinTarget();
    void SetReducedMode(bool reduced) override;
    void OnShowStore(const std::vector<std::string>& additional);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void PlaceDisplay();
    void ShowNewItems(int count);
    engine::Subscription m_newItems;
};
