/*
 * Drives the bar with the coin balance and the store button. IngameUI is the group that the UI
 * manager shows and hides; it switches its display widget on, keeps it level with an anchor and
 * gives the reward display the landing point for flying coins. The widget listens to the store
 * events and to state changes itself, and blocks the coin button during a run. Both parts read the
 * store through the world's services and cope with its absence, and both use StoreButtonShown to
 * decide whether the store can be entered.
 */
#include "game/riding/run/IngameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/StoreEvents.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IStoreLink.h"
#include "game/session/Game.h"
#include "game/session/News.h"
#include "game/ui/UIGroupAnimator.h"
#include "game/ui/UIManager.h"

using UISystem::UIManager;
using UISystem::UIStateID;

namespace {
// The store, while it runs (it offers itself in the world's services once its object is active).
const IStoreLink* RunningStore(engine::World& world) {
    return world.services().Get<IStoreLink>();
}

// The shop button leads to the store's screens; while no screen listens for the request, a tap
// would do nothing at all, which a child reads as a broken button, so it stays hidden.
bool StoreButtonShown(engine::World& world) {
    const IStoreLink* store = RunningStore(world);
    // Without a running store the first half is true, so the listener count alone decides; with
    // the full version the button is hidden whatever listens.
    return !(store && store->fullVersion()) && StoreEvents::OnShowOverviewRequested.subscriberCount() > 0;
}
} // namespace

void IngameUIDisplay::VisitFields(engine::FieldArchive& a) {
    a("rectsToMove", rectsToMove);
    a("rectTargetCoins", rectTargetCoins);
    a("valueCoins", valueCoins);
    a("storeIndicator", storeIndicator);
    a("coinBtn", coinBtn);
}

bool IngameUIDisplay::IsRidingState(UIStateID state) {
    return state == UIStateID::boosterSelection || state == UIStateID::riding ||
           state == UIStateID::courseResult || state == UIStateID::courseTimeRequest;
}

void IngameUIDisplay::OnStarted() {
    // The state and the balance are read once here, because the subscriptions below report only
    // later changes.
    riding = IsRidingState(UIManager::currentState());
    if (const IStoreLink* store = RunningStore(world())) SetCoins(store->coins());
    m_subscriptions.Add(
        StoreEvents::OnCurrenciesUpdated.Subscribe([this](int coins, int, bool) { SetCoins(coins); }));
    m_subscriptions.Add(
        UIManager::OnStateChange().Subscribe([this](UIStateID state) { OnStateChanged(state); }));
    if (engine::Button* button = coinBtn.get())
        m_subscriptions.Add(button->onClick.Subscribe([this] { OnCoinButton(); }));
    Refresh();
}

// Reached from the widget's own subscription and from IngameUI::Show. Both may report the same
// state, which is harmless because the flag and the widgets are simply set again.
void IngameUIDisplay::OnStateChanged(UIStateID state) {
    riding = IsRidingState(state);
    Refresh();
}

void IngameUIDisplay::Refresh() {
    if (engine::GameObject* indicator = storeIndicator.get())
        indicator->SetActive(StoreButtonShown(world()) && !riding);
    if (engine::Button* button = coinBtn.get()) button->SetInteractable(StoreButtonShown(world()) && !riding);
}

void IngameUIDisplay::SetCoins(int32_t coins) {
    if (engine::Text* t = valueCoins.get()) t->SetText(std::to_string(coins));
}

// Moves the listed rects to one height and keeps their own x. This runs every frame through
// PlaceDisplay, so a rect that already stands at y is not written again.
void IngameUIDisplay::PlaceAt(float y) {
    for (auto& ref : rectsToMove)
        if (engine::RectTransform* rt = ref.get()) {
            engine::Vec2 p = rt->anchoredPosition();
            if (p.y != y) rt->SetAnchoredPosition(engine::Vec2(p.x, y));
        }
}

void IngameUIDisplay::OnCoinButton() {
    // Refresh already makes the button non-interactable during a run; this check also covers a
    // direct call.
    if (riding) return;
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    if (Game* game = Game::instance()) {
        const IStoreLink* store = RunningStore(world());
        // Without a store to name its coin category, the literal category is asked for.
        game->ShowStoreCategory(store ? store->coinsCategory() : std::string("currencies"), 0, 0, "", true);
    }
}

void IngameUI::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("notifierStore", notifierStore);
    a("notifierStoreCount", notifierStoreCount);
    a("btnStore", btnStore);
    a("anchorDisplay", anchorDisplay);
    a("display", display);
    a("forceCompensation", forceCompensation);
}

void IngameUI::OnAnimEvent(UISystem::UIAnimEventType type, bool instant) {
    UIGroup::OnAnimEvent(type, instant);
    // The bar has finished appearing: the news of this version, then the decoration refund.
    if (type == UISystem::UIAnimEventType::visible && uiShow) News::OnHudVisible(world(), forceCompensation);
}

void IngameUI::OnCreated() {
    instance = this;
    ProvideLink<IIngameBar>(world(), this);
    UIGroup::OnCreated();
    // The widget stays off until Show brings the bar up from hidden.
    if (IngameUIDisplay* d = display.get()) d->gameObject().SetActive(false);
    PlaceDisplay();
}

void IngameUI::OnDestroyed() {
    if (instance == this) instance = nullptr;
    WithdrawLink<IIngameBar>(world(), this);
}

void IngameUI::Init() {
    // Read before the base class runs its own Init, so the badge set-up and the subscription below
    // happen only on the first call.
    const bool first = !baseInit;
    UIGroup::Init();
    if (!first) return;
    const IStoreLink* store = RunningStore(world());
    ShowNewItems(store ? store->newItemsCount() : 0);
    m_newItems = StoreEvents::OnNewItemsChanged.Subscribe([this](int count) { ShowNewItems(count); });
    if (engine::GameObject* b = btnStore.get()) b->SetActive(StoreButtonShown(world()));
    PlaceDisplay();
}

void IngameUI::ShowNewItems(int count) {
    if (engine::GameObject* n = notifierStore.get()) n->SetActive(count > 0);
    if (engine::Text* t = notifierStoreCount.get()) t->SetText(std::to_string(count));
}

void IngameUI::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                    const std::vector<std::string>& parameters) {
    // Read before the base class handles the call, so it describes the bar as it was. Moving from
    // one screen with the bar to another does not count as a new appearance.
    const bool wasHidden = !uiShow && !uiActive;
    UIGroup::Show(show, newState, lastState, instant, parameters);
    IngameUIDisplay* d = display.get();
    if (show && wasHidden) {
        if (const IStoreLink* store = RunningStore(world()); store && d) d->SetCoins(store->coins());
        if (engine::GameObject* b = btnStore.get()) b->SetActive(StoreButtonShown(world()));
        if (d) d->gameObject().SetActive(true);
    }
    // Also passed on when the bar hides or was already visible, so the riding flag follows the new
    // state in those cases too.
    if (d) d->OnStateChanged(newState);
}

void IngameUI::OnFrame() {
    UIGroup::OnFrame();
    PlaceDisplay();
    // Coins fly to the counter where it stands now (the bar slides with the screens).
    if (const IngameUIDisplay* d = display.get(); d && d->gameObject().activeInHierarchy())
        GameServices::Get<IRewardDisplay>(world()).SetTarget(FlyingObjectType::coin, GetCoinTarget());
}

// Copies only the anchor's height. It is called on creation, on the first Init and every frame, so
// the widget follows an anchor that moves.
void IngameUI::PlaceDisplay() {
    IngameUIDisplay* d = display.get();
    const engine::RectTransform* anchor = anchorDisplay.get();
    if (d && anchor) d->PlaceAt(anchor->anchoredPosition().y);
}

// Static, so callers need no bar at hand: a missing bar, display or target rect each leads to the
// centre of the UI canvas.
engine::Vec2 IngameUI::GetCoinTarget() {
    const IngameUI* bar = instance;
    const IngameUIDisplay* d = bar ? bar->display.get() : nullptr;
    if (const engine::RectTransform* target = d ? d->rectTargetCoins.get() : nullptr)
        return target->screenCenter();
    const engine::UiRect canvas = UIManager::rectCanvas();
    return canvas.center();
}

void IngameUI::SetReducedMode(bool reduced) {
    SetAnimatorBool("min", reduced);
}

void IngameUI::OnShowStore(const std::vector<std::string>& additional) {
    Game* game = Game::instance();
    if (!game) return;
    // Three or more entries open one category: the second entry is the category and the third goes
    // along as the text argument, while the first is not read. With fewer entries the overview
    // opens, and only that path plays the click here.
    if (additional.size() >= 3) {
        game->ShowStoreCategory(additional[1], 0, 0, additional[2], true);
    } else {
        GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
        game->ShowStoreOverview();
    }
}

void IngameUI::OnButton(const std::string& id) {
    if (id == "store") {
        // No click sound at this point, because OnShowStore plays it for an empty list.
        GameServices::Get<IEventTracker>(world()).OnEvent("show_store_by_button", {});
        OnShowStore({});
        return;
    }
    if (id == "back") {
        // A tap during a running transition is dropped, so it cannot start a second change of
        // state.
        if (UIManager::IsTransitionActive()) return;
        GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
        UIManager::OnBack();
        return;
    }
    UIGroup::OnButton(id);
}

// The result is false whether or not the state was changed.
bool IngameUI::OnBack() {
    // Back from the free in-game screen leads to the start menu. The bar also sits on the course
    // and run screens, whose own back handling must not be preceded by a jump to the start menu.
    if (uiShow && UIManager::currentState() == UIStateID::ingame)
        UIManager::SetState(UIStateID::start, UISystem::UIStateStyle::standard);
    return false;
}

void IngameUI::Reset() {
    if (engine::GameObject* b = btnStore.get()) b->SetActive(StoreButtonShown(world()));
    if (const IStoreLink* store = RunningStore(world()))
        if (IngameUIDisplay* d = display.get()) d->SetCoins(store->coins());
}
