/*
 * Decides when the daily coin video is on offer and carries it from question to payout. A timer in
 * OnFrame re-evaluates the offer from the next due time, the hide flag and ad availability. A tap
 * runs through Show, the popup, OnVideoPopup and the ad manager to OnVideoDone, which moves the
 * due time on, saves it and pays the coins. Popup and ad answers arrive later, so their callbacks
 * look the provider up again and do nothing if it is gone.
 */
#include "game/ads/DailyVideoProvider.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IEventTracker.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/ui/UIManager.h"

namespace {
// The running game's store takes precedence; the world's service is the fallback and may be null,
// so callers check the result.
engine::KeyValueStore* StoreOf(engine::World& world) {
    if (Game* game = Game::instance()) return &game->store();
    return world.services().Get<engine::KeyValueStore>();
}
} // namespace

void DailyVideoProvider::VisitFields(engine::FieldArchive& a) {
    a("rewardCoins", rewardCoins);
    a("hide", hide);
}

void DailyVideoProvider::OnCreated() {
    instance = this;
}

void DailyVideoProvider::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void DailyVideoProvider::OnStarted() {
    // Now is the default, so the bonus is due at once when no stored time is read.
    timeNext = world().wallClock().Now();
    if (const engine::KeyValueStore* store = StoreOf(world()))
        if (auto stored = PersistentKeys::ReadDateTime(*store, PersistentKeys::dailyVideoTimeNext))
            timeNext = *stored;
    // Zero makes the first OnFrame check immediately instead of after kCheckSeconds.
    m_checkIn = 0.0f;
}

void DailyVideoProvider::OnFrame() {
    m_checkIn -= time().deltaTime();
    if (m_checkIn > 0.0f) return;
    m_checkIn = kCheckSeconds;
    UpdateState();
}

void DailyVideoProvider::UpdateState() {
    const bool ready = GameServices::Get<IAdManager>(world()).IsRewardedVideoAdAvailable();
    // The negated comparison includes the exact moment: when the clock equals timeNext, the bonus
    // is already due.
    SetOffered(!(timeNext > world().wallClock().Now()) && !hide && ready);
}

void DailyVideoProvider::SetOffered(bool offered) {
    // Repeated checks with the same result neither log nor raise the event.
    if (offered == m_offered) return;
    m_offered = offered;
    engine::Log::Info(offered ? "DailyVideoProvider: daily bonus offered"
                              : "DailyVideoProvider: daily bonus removed");
    m_offerChanged.Raise(offered);
}

void DailyVideoProvider::Show() {
    DailyVideoProvider* self = instance;
    if (!self) return;
    if (GameServices::Get<IAdManager>(self->world()).IsRewardedVideoAdAvailable()) {
        UISystem::UIManager::ShowPopup(UISystem::PopupType::dailyVideo,
                                       std::vector<std::string>{std::to_string(self->rewardCoins), ""},
                                       [](UISystem::PopupRetval answer, const UISystem::PopupRetData&) {
                                           if (DailyVideoProvider* p = instance) p->OnVideoPopup(answer);
                                           return UISystem::ClosePopupRetval::std;
                                       });
        return;
    }
    UISystem::UIManager::ShowPopup(
        UISystem::PopupType::simpleText, LocaManager::GetString("NO_VIDEO_AVAILABLE"),
        [](UISystem::PopupRetval, const UISystem::PopupRetData&) { return UISystem::ClosePopupRetval::std; });
    // Withdraws the offer without waiting for the next check; a later UpdateState restores it once
    // a video is ready.
    self->SetOffered(false);
}

bool DailyVideoProvider::OnVideoPopup(UISystem::PopupRetval answer) {
    // The waiting flag refuses a second request until the first is answered; the ad callback
    // clears it for every outcome, a skip included.
    if (answer != UISystem::PopupRetval::yes || m_waitingForVideo) return false;
    m_waitingForVideo = true;
    engine::Ref<DailyVideoProvider> self(this);
    GameServices::Get<IAdManager>(world()).ShowRewardedVideo([self](RewardedVideoAnswer a) {
        DailyVideoProvider* p = self.get();
        if (!p) return;
        p->m_waitingForVideo = false;
        // Closed early: no bonus and no analytics event; the offer stays for another try.
        if (a == RewardedVideoAnswer::skipped) return;
        p->OnVideoDone(a == RewardedVideoAnswer::finished);
    });
    return true;
}

void DailyVideoProvider::OnVideoDone(bool success) {
    GameServices::Get<IEventTracker>(world()).OnEvent("DailyVideo",
                                                      {{"success", success ? "True" : "False"}});
    if (!success) return;
    // Moved on and flushed before the coins are paid, so the day counts as used even if the run
    // ends during the payout. A bonus earned at 23:50 is due again ten minutes later, at midnight.
    timeNext = world().wallClock().Now().NextMidnight();
    if (engine::KeyValueStore* store = StoreOf(world())) {
        PersistentKeys::WriteDateTime(*store, PersistentKeys::dailyVideoTimeNext, timeNext);
        store->Flush();
    }
    if (Game* game = Game::instance())
        game->CollectReward("coins", rewardCoins, engine::Vec2(0.0f));
    else
        engine::Log::Error("DailyVideoProvider: no game state for " + std::to_string(rewardCoins) + " coins");
    SetOffered(false);
}

int32_t DailyVideoProvider::GetRewardAmountCoins() {
    return instance ? instance->rewardCoins : 100;
}
