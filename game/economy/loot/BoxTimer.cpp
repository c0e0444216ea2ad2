/*
 * Runs the wait of the timer box and pays its coins. Init loads the stored record, and OnFrame
 * counts down until the box is ready. A click opens a ready box, offers a video that skips the
 * wait, or tells why neither is possible. Open starts the opening, OnOpened pays and OnReload
 * begins the next wait; they must come in that order. The flags `opening`, `closed` and
 * `videoActive` carry the phase from one call to the next, while the saved record carries the wait
 * across restarts.
 */
#include "game/economy/loot/BoxTimer.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IOnlineTester.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/economy/loot/TimerBox.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/ui/UIManager.h"

using engine::Log;
using UISystem::PopupRetval;
using UISystem::PopupType;

namespace {
const UISystem::Sprite kVideoSprite = "wheel_video";
const UISystem::Sprite kWaitSprite = "wheel_wait";
} // namespace

void BoxTimer::VisitFields(engine::FieldArchive& a) {
    a("secondsToOpen", secondsToOpen);
    a("contents", contents);
    a("minutesNotificationDelay", minutesNotificationDelay);
    a("randomSeed", randomSeed);
}

void BoxTimer::OnCreated() {
    if (!s_instance) s_instance = this;
    // A seed other than 0 makes the draws repeatable; 0 takes the low 32 bits of the clock's ticks
    // instead.
    m_random.seed(randomSeed ? randomSeed
                             : static_cast<uint32_t>(world().wallClock().Now().Ticks() & 0xffffffffu));
    UpdateTimer(engine::TimeSpan::Zero());
}

void BoxTimer::OnDestroyed() {
    if (s_instance == this) s_instance = nullptr;
}

engine::DateTime BoxTimer::Now() const {
    return world().wallClock().Now();
}

// The order matters: Load passes the ready state to the box's animator, so the box is set first,
// and OnFrame reads what Load has prepared, so stepping is enabled after it.
void BoxTimer::Init(TimerBox& timerBox) {
    box = &timerBox;
    Load();
    m_stepEnabled = true;
    // The counter reads the time left from the first frame the box is seen in.
    UpdateTimer(TimeLeft());
}

void BoxTimer::Load() {
    const engine::DateTime now = Now();
    savedata.reset();
    opening = false;
    videoActive = false;
    if (const engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>()) {
        const std::string text = PersistentKeys::Read(*store, PersistentKeys::boxTimer);
        if (!text.empty()) {
            std::string error;
            savedata = BoxTimerSaveData::FromXml(text, error);
            if (!savedata) Log::Warning("TimerBox.SetSaveData(): exception: " + error);
        }
    }
    // With no record, or one that cannot be parsed, the wait ends at this moment, so the box is
    // ready at once.
    if (!savedata) savedata = BoxTimerSaveData{now, 0, false};
    // A clock put back leaves the stored time far ahead: wait one period at most.
    const engine::DateTime limit = now.AddSeconds(std::max(0, secondsToOpen));
    // With a wait of 600 seconds, a stored time three hours ahead is cut to ten minutes from now.
    // A negative wait counts as 0 for this limit.
    if (savedata->timeNext > limit) {
        Log::Info("BoxTimer: the box's time lay beyond one wait (clock put back); now " +
                  limit.ToInvariantString());
        savedata->timeNext = limit;
    }
    const bool ready = IsReady();
    closed = !ready;
    SetBoxReady(ready);
}

// A missing store is logged and nothing more: the wait goes on in memory but is not kept.
void BoxTimer::Save() {
    engine::KeyValueStore* store = world().services().Get<engine::KeyValueStore>();
    if (!store || !savedata) {
        Log::Error("TimerBox.Save(): exception: no store to keep the box's record");
        return;
    }
    PersistentKeys::Write(*store, PersistentKeys::boxTimer, savedata->ToXml());
}

// Asks the registered timer, not a particular object, and is false while there is none or its
// record is not loaded. The exact moment of `timeNext` already counts as ready.
bool BoxTimer::IsReady() {
    const BoxTimer* timer = s_instance;
    return timer && timer->savedata && timer->savedata->timeNext <= timer->Now();
}

engine::TimeSpan BoxTimer::TimeLeft() const {
    if (!savedata) return engine::TimeSpan::Zero();
    const engine::TimeSpan left = savedata->timeNext - Now();
    return left > engine::TimeSpan::Zero() ? left : engine::TimeSpan::Zero();
}

// `doubled` stays set through the wait that follows an opening by video, so that wait cannot be
// skipped as well. The next opening without a video clears it.
bool BoxTimer::Skippable() const {
    engine::World& w = world();
    return !IsReady() && savedata && !savedata->doubled && GameServices::Get<IOnlineTester>(w).online() &&
           GameServices::Get<IAdManager>(w).IsRewardedVideoAdAvailable();
}

// Static like IsReady: it updates the box of the registered timer and does nothing without one.
void BoxTimer::UpdateTimer(engine::TimeSpan left) {
    BoxTimer* timer = s_instance;
    if (!timer) return;
    if (TimerBox* shown = timer->box.get()) shown->SetState(IsReady(), timer->Skippable(), left);
}

void BoxTimer::OnFrame() {
    if (!m_stepEnabled) return;
    if (closed && savedata) {
        UpdateTimer(TimeLeft());
        if (IsReady() && box.get()) {
            SetBoxReady(true);
            closed = false;
            // Nothing is left to count, so frames do no more work until OnReload or Init enables
            // them again.
            m_stepEnabled = false;
            Log::Info("BoxTimer: the box is ready");
        }
    } else {
        // Opening: the coins are paid and the next wait has begun before the box has closed, so
        // the counter shows the real time left, never a zero.
        UpdateTimer(TimeLeft());
    }
}

// A missing box, animator or "ready" parameter is passed over, so the timer also works with a box
// that has no animation.
void BoxTimer::SetBoxReady(bool ready) const {
    TimerBox* shown = box.get();
    engine::GameObject* go = shown ? shown->boxAnimator() : nullptr;
    auto* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (animator && animator->HasParameter("ready")) animator->SetBool("ready", ready);
}

void BoxTimer::OnClick() {
    GameServices::Get<ISoundPlayer>(world()).Play("lootOpen");
    if (opening) {
        // The box is opening or closing again: this opening pays once.
        Log::Info("BoxTimer.OnClick: the box is opening");
        return;
    }
    // A ready box opens without any question; the video is offered just for a wait still running.
    if (IsReady()) {
        Open(false);
        Track("OnClickMole", "state", "open");
        return;
    }
    std::string text, value;
    if (savedata && !savedata->doubled && !videoActive) {
        if (GameServices::Get<IAdManager>(world()).IsRewardedVideoAdAvailable() &&
            GameServices::Get<IOnlineTester>(world()).online()) {
            // The answer can arrive after the timer is gone, so the callback holds a ref and
            // checks it instead of keeping a bare pointer.
            engine::Ref<BoxTimer> self(this);
            // A picture with the question: a video sign, for a child who does not read yet.
            UISystem::UIManager::ShowPopup(
                PopupType::iconRequest,
                std::vector<std::string>{std::string(),
                                         LocaManager::GetString("WATCH_VIDEO_TO_SKIP_BOX_TIMER")},
                kVideoSprite, [self](PopupRetval answer, const UISystem::PopupRetData&) {
                    if (BoxTimer* timer = self.get()) timer->OnRequest(answer == PopupRetval::yes);
                    return UISystem::ClosePopupRetval::std;
                });
            return;
        }
        // Reached when the offer failed on one of its two conditions; being online decides which
        // reason the child is told and which value is tracked.
        const bool online = GameServices::Get<IOnlineTester>(world()).online();
        text = online ? "TIMER_NO_VIDEO" : "TIMER_OFFLINE";
        value = online ? "NO_VIDEO_AVAILABLE" : "OFFLINE";
    } else {
        // The wait was already preceded by an opening by video, or a video is running now.
        text = value = "TIMER_NOT_SKIPABLE";
    }
    UISystem::UIManager::ShowPopup(PopupType::iconText,
                                   std::vector<std::string>{std::string(), LocaManager::GetString(text)},
                                   kWaitSprite, {});
    Track("OnClickMole", "state", value);
}

bool BoxTimer::OnRequest(bool accepted) {
    if (accepted) {
        // Set before the call: if the answer came within it, OnVideoDone would clear the flag
        // first, and setting it afterwards would block further offers.
        videoActive = true;
        engine::Ref<BoxTimer> self(this);
        GameServices::Get<IAdManager>(world()).ShowRewardedVideo([self](RewardedVideoAnswer answer) {
            if (BoxTimer* timer = self.get())
                timer->OnVideoDone(answer == RewardedVideoAnswer::finished,
                                   std::string(RewardedVideoAnswerName(answer)));
        });
    }
    Track("MoleVideoRequest", "accepted", accepted ? "yes" : "no");
    return accepted;
}

// A video that was not finished clears `videoActive` at once, so another can be offered. After a
// finished one the flag stays until OnOpened has paid.
void BoxTimer::OnVideoDone(bool success, const std::string& message) {
    Track("MoleVideoDone", "success", success ? "True" : "False");
    if (!message.empty()) Log::Info("BoxTimer.OnVideoDone: " + message);
    if (success)
        Open(true);
    else
        videoActive = false;
}

void BoxTimer::Open(bool byVideo) {
    if (!savedata) savedata = BoxTimerSaveData{Now(), 0, false};
    savedata->doubled = byVideo;
    opening = true;
    TimerBox* shown = box.get();
    engine::GameObject* go = shown ? shown->boxAnimator() : nullptr;
    auto* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (animator && animator->HasParameter("open")) {
        // With an animation Open ends here; OnOpened and OnReload have to be called later, as the
        // box opens and closes.
        animator->SetTrigger("open");
        return;
    }
    // No animation to wait for: open and close at once.
    OnOpened();
    OnReload();
}

// Each content is listed `randomBonus` + 1 times and one place is drawn evenly. Bonuses 0 and 2
// give the list 0, 1, 1, 1, so the second content comes up three times in four. Without contents
// the result is -1, as 0 can be a real amount.
int32_t BoxTimer::DrawCoins() {
    std::vector<size_t> draw;
    for (size_t i = 0; i < contents.size(); ++i)
        draw.insert(draw.end(), static_cast<size_t>(contents[i].randomBonus()) + 1, i);
    if (draw.empty()) return -1;
    std::uniform_int_distribution<size_t> pick(0, draw.size() - 1);
    return contents[draw[pick(m_random)]].GetCoins(m_random);
}

void BoxTimer::OnOpened() {
    const int32_t coins = DrawCoins();
    if (coins < 0) {
        Log::Error("TimerBox.Open(): no content!");
        return;
    }
    lastCoins = coins;
    Log::Info("BoxTimer: the box pays " + std::to_string(lastCoins) + " coins");
    if (Game* game = Game::instance())
        game->CollectReward("coins", lastCoins, BoxScreenPosition());
    else
        Log::Error("BoxTimer.OnOpened: no game state to pay " + std::to_string(lastCoins) + " coins to");
    SetBoxReady(false);
    videoActive = false;
    // The coins are paid now: keep the wait from this moment, so a scene change or a quit before
    // the box has closed again cannot pay the same opening twice. The reload sets it once more.
    if (savedata) {
        savedata->timeNext = Now().AddSeconds(secondsToOpen);
        Save();
    }
}

// Ends the opening: clicks count again and OnFrame returns to its countdown. The wait restarts
// from now, so if the box closes 2 seconds after paying, a wait of 600 seconds ends 602 seconds
// after the payment.
void BoxTimer::OnReload() {
    if (!savedata) savedata = BoxTimerSaveData{Now(), 0, false};
    ++savedata->numOpened;
    savedata->timeNext = Now().AddSeconds(secondsToOpen);
    closed = true;
    opening = false;
    m_stepEnabled = true;
    Save();
}

// Gives zero when there is no box or no main camera, so the coins can be paid without either.
engine::Vec2 BoxTimer::BoxScreenPosition() const {
    const TimerBox* shown = box.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!shown || !camera) return engine::Vec2(0.0f);
    const engine::Vec3 p = camera->WorldToScreenPoint(shown->transform().position());
    return {p.x, p.y};
}

void BoxTimer::Track(const std::string& name, const std::string& key, const std::string& value) const {
    GameServices::Get<IEventTracker>(world()).OnEvent(name, {{key, value}});
}
