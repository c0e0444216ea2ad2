/*
 * Shows a one-time popup per app version and pays back coins for decorations saved under legacy
 * keys. The HUD hook runs both checks in turn: the news check compares the running version with
 * the one in the key-value store, and the refund check looks for legacy keys there. Popup answers
 * come back through callbacks, which open the wheel or the store, or remove the legacy keys and
 * hand the coins to Game. The refund path works without a News instance, but paying needs a Game.
 */
#include "game/session/News.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/services/OperatingSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IWheelOfFortune.h"
#include "game/services/LocaFormat.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/ui/UIManager.h"

namespace {

// Game's store comes first because Game may be using a private one, and both must read and write
// the same data. The result is null when there is neither a Game nor a store service, so callers
// test it.
engine::KeyValueStore* StoreOf(engine::World& world) {
    if (Game* game = Game::instance()) return &game->store();
    return world.services().Get<engine::KeyValueStore>();
}

std::string AppVersion(engine::World& world) {
    if (const auto* os = world.services().Get<engine::OperatingSystem>()) return os->AppVersion();
    return HOOFLINE_VERSION;
}

} // namespace

void News::VisitFields(engine::FieldArchive& a) {
    a("mode", mode);
    a("onlyShowOnce", onlyShowOnce);
    a("forceInEditor", forceInEditor);
    a("targetType", targetType);
    a("storeTargetCategory", storeTargetCategory);
    a("storeTargetSubCategory", storeTargetSubCategory);
    a("storeTargetItem", storeTargetItem);
}

void News::OnCreated() {
    instance = this;
}

// A News created later takes over the instance, so an older one being destroyed must not clear it.
void News::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

// The refund check runs whatever ShowNews returned, so one call can request both popups, the news
// first.
void News::OnHudVisible(engine::World& world, bool forceCompensation) {
    if (News* news = instance) news->ShowNews();
    CheckDecoRefund(world, forceCompensation);
}

// Returns true only when the popup was requested. With onlyShowOnce set, a stored "1.2" and a
// running "1.3" show the news and store "1.3", so the next call returns false. Mode off returns
// before the store is touched, leaving the version unrecorded.
bool News::ShowNews() {
    // The game never runs inside an authoring editor.
    forceInEditor = false;
    if (mode == NewsMode::off) return false;
    engine::KeyValueStore* store = StoreOf(world());
    const std::string version = AppVersion(world());
    const std::string seen = store ? PersistentKeys::Read(*store, PersistentKeys::news) : std::string();
    if (!forceInEditor && onlyShowOnce && store && seen == version) return false;
    // A fresh install has nothing new to tell, and its first start belongs to the first-time
    // hints: this version counts as seen, and the news waits for the next version.
    if (store && seen.empty()) {
        PersistentKeys::Write(*store, PersistentKeys::news, version);
        store->Flush();
        return false;
    }
    // The answer can arrive after this component is gone, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<News> self(this);
    UISystem::UIManager::ShowPopup(UISystem::PopupType::news, std::string(),
                                   [self](UISystem::PopupRetval answer, const UISystem::PopupRetData&) {
                                       if (News* news = self.get()) news->OnNewsAnswer(answer);
                                       return UISystem::ClosePopupRetval::std;
                                   });
    // Counted as seen once shown, whatever the answer.
    if (store) {
        PersistentKeys::Write(*store, PersistentKeys::news, version);
        store->Flush();
    }
    engine::Log::Info("News: shown for version " + version);
    return true;
}

void News::OnNewsAnswer(UISystem::PopupRetval answer) {
    if (answer != UISystem::PopupRetval::yes) return;
    if (targetType == NewsTarget::wheel) {
        GameServices::Get<IWheelOfFortune>(world()).Show();
    } else if (targetType == NewsTarget::store) {
        Game* game = Game::instance();
        if (!game) return;
        // Without a category the item is opened by itself in the small form; otherwise its
        // category opens at page 0 with the overview button.
        if (storeTargetCategory.empty())
            game->ShowStoreItem(storeTargetItem, true);
        else
            game->ShowStoreCategory(storeTargetCategory, storeTargetSubCategory, 0, storeTargetItem, true);
    }
}

bool News::HasLegacyDecoration(const engine::KeyValueStore& store) {
    for (const std::string& key : PersistentKeys::LegacyDecorationKeys())
        if (store.HasKey(key)) return true;
    return false;
}

// True means the popup was requested, not that coins were paid. forceCompensation skips the key
// test, even with no store.
bool News::CheckDecoRefund(engine::World& world, bool forceCompensation) {
    const engine::KeyValueStore* store = StoreOf(world);
    if (!forceCompensation && (!store || !HasLegacyDecoration(*store))) return false;
    const int32_t refund = Game::instance() ? Game::instance()->decoCompensation : 0;
    const std::string text =
        ReplacePlaceholder(LocaManager::GetString("DECO_REFUND"), "%REFUND%", std::to_string(refund));
    engine::World* w = &world;
    UISystem::UIManager::ShowPopup(UISystem::PopupType::simpleText, text,
                                   [w](UISystem::PopupRetval, const UISystem::PopupRetData&) {
                                       // Any answer pays, since the popup only informs. The world
                                       // is held by plain pointer and must outlive the popup.
                                       GrantDecoRefund(*w);
                                       return UISystem::ClosePopupRetval::std;
                                   });
    return true;
}

void News::GrantDecoRefund(engine::World& world) {
    Game* game = Game::instance();
    if (!game) {
        // The keys stay, so the refund is offered again rather than lost.
        engine::Log::Error("News: no game state to pay the decoration refund");
        return;
    }
    if (engine::KeyValueStore* store = StoreOf(world)) {
        // The legacy keys are what triggers the offer, so they go before the reward starts and a
        // later unforced check finds none. Deletes are deferred and written by one flush.
        for (const std::string& key : PersistentKeys::LegacyDecorationKeys())
            PersistentKeys::Delete(*store, key, PersistentKeys::Flush::Later);
        store->Flush();
    }
    engine::Log::Info("News: decoration refund of " + std::to_string(game->decoCompensation) + " coins");
    // From the display's standard origin to the bar's coin counter; credited as the coins land.
    game->CollectReward("coins", game->decoCompensation, engine::Vec2(0.0f));
}
