/*
 * Fills the result screen after a ride, turns stars into coins and pays them out. Show computes
 * coinsToAward, and a watched video sends the same number flying again, counted in m_coinsInFlight
 * until each one lands. The unpaid amount is the sum of those two counters, which SpawnCoins pays
 * and clears. The button handlers pay before they change state, so the payment that Show makes on
 * hiding then finds nothing left. OnDestroyed covers whatever is still owed at the end.
 */
#include "game/riding/run/CourseEnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IOnlineTester.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IStoreLink.h"
#include "game/courses/CourseSaveData.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/RidingUI.h"
#include "game/riding/run/StarsAnimation.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/SceneSpecificData.h"
#include "game/ui/LocaText.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <limits>

using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;

namespace {
constexpr engine::Color kCoinsWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kCoinsDoubled{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr std::string_view kCoinsReward = "coins";

// Falls back to the origin when the object or its rect transform is absent, so callers need no
// check of their own.
engine::Vec2 CenterOf(const engine::GameObject* go) {
    const auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->screenCenter() : engine::Vec2(0.0f);
}
} // namespace

void CourseEnd::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("difficultyRewards", difficultyRewards);
    a("doublePointsButton", doublePointsButton);
    a("completionTimeText", completionTimeText);
    a("recordTimeText", recordTimeText);
    a("targetTimeText", targetTimeText);
    a("targetTimeRow", targetTimeRow);
    a("recordErrorPointsText", recordErrorPointsText);
    a("errorPointsText", errorPointsText);
    a("coinsText", coinsText);
    a("coinImage", coinImage);
    a("starsAnimation", starsAnimation);
    a("starAnimationDelay", starAnimationDelay);
}

void CourseEnd::OnCreated() {
    instance = this;
    UIGroup::OnCreated();
}

void CourseEnd::OnDestroyed() {
    // The screen may go with the app: coins not yet paid go straight to the balance, saved.
    const int64_t unpaid = static_cast<int64_t>(coinsToAward) + m_coinsInFlight;
    if (unpaid > 0) {
        if (IStoreLink* store = world().services().Get<IStoreLink>()) {
            // Goes straight to the store and not through CollectReward.
            store->AddCoins(static_cast<int32_t>(unpaid), true);
            GameServices::Get<ISoundPlayer>(world()).Play("coinCollect");
            m_coinsPaid += unpaid;
        } else {
            engine::Log::Error("CourseEnd: no store for " + std::to_string(unpaid) + " unpaid coins");
        }
    }
    // Cleared even when no store was found; the logged error is then the record of the amount.
    coinsToAward = 0;
    m_coinsInFlight = 0;
    // Another screen may have published itself since, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

std::vector<RunScoring::DifficultyReward> CourseEnd::RewardTable() const {
    std::vector<RunScoring::DifficultyReward> table;
    for (const DifficultyCoinRewardPair& pair : difficultyRewards)
        table.push_back({pair.difficultyCode, pair.baseCoinAward});
    return table;
}

// Keeps the displayed number apart from coinsToAward, which drops to zero on payout while the
// display stays.
void CourseEnd::SetRewardShown(int32_t value) {
    m_rewardShown = value;
    if (engine::Text* t = coinsText.get()) t->SetText(std::to_string(value));
}

void CourseEnd::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                     const std::vector<std::string>& parameters) {
    // Both flags are read before the base call, which may change them.
    const bool wasHidden = !uiShow && !uiActive;
    const bool wasShown = uiShow;
    UIGroup::Show(show, newState, lastState, instant, parameters);
    // Left by a way other than its buttons (another screen asked for a state): pay all the same.
    if (!show && wasShown) SpawnCoins();
    // The rest runs only when the screen comes up from fully hidden. A repeated Show, or one
    // during a fade, must not compute the coins again.
    if (!show || !wasHidden) return;
    if (StarsAnimation* stars = starsAnimation.get()) stars->ResetStars();
    showStarsOnVisible = -1;
    // The first result marks the first ride as done (the world map opens with it). Written as the
    // screen comes, not when its fade ends: a quick Continue must not skip it.
    engine::KeyValueStore* store =
        Game::instance() ? &Game::instance()->store() : world().services().Get<engine::KeyValueStore>();
    m_showVideoHint = false;
    if (store && !store->HasKey(kRewardedVideoHintKey)) {
        // A build without any rewarded video would promise a child a video that never comes; the
        // hint still counts as given, so everything that waits for it goes on as after a first ride.
        m_showVideoHint = !GameServices::IsDefault<IAdManager>(world());
        // Written whether or not the hint will be shown, so this branch runs once per store.
        store->SetInt(kRewardedVideoHintKey, 1);
        store->Flush();
    }
    SceneSpecificData::PlayMusic(true, true);
    const CourseUserStats stats = CourseSaveData::GetCourseUserStats(CourseSaveData::SelectedCourseFilePath,
                                                                     CourseSaveData::SelectedWrongSaveKey);
    if (engine::Text* t = completionTimeText.get())
        t->SetText(RunScoring::FormatSeconds(stats.completionTime));
    // The limit is the smallest positive normal float, so a stored zero or negative record leaves
    // the text blank.
    if (engine::Text* t = recordTimeText.get())
        t->SetText(stats.recordTime > std::numeric_limits<float>::min()
                       ? RunScoring::FormatSeconds(stats.recordTime)
                       : std::string());
    // Zero is a real record here, a ride without faults, so only negative values leave the text
    // blank.
    if (engine::Text* t = recordErrorPointsText.get())
        t->SetText(stats.recordErrorPoints >= 0 ? std::to_string(stats.recordErrorPoints) : std::string());
    if (engine::Text* t = errorPointsText.get()) t->SetText(std::to_string(stats.lastErrorPoints));

    earnedDoublePoints = false;
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    const CourseData* course = scene ? scene->CurrentCourseData() : nullptr;
    // A target of zero counts as a target; a negative one, or no current course, hides the row.
    const bool hasTarget = course && course->CompletionTimeTarget() >= 0;
    if (engine::Text* t = targetTimeText.get())
        t->SetText(hasTarget ? RunScoring::FormatSeconds(course->CompletionTimeTarget()) : std::string());
    if (engine::GameObject* row = targetTimeRow.get()) row->SetActive(hasTarget);
    // Without a course the difficulty code is empty. The result is per star, so a rate of 5 with 3
    // stars makes 15 coins.
    const int32_t perStar = RunScoring::CoinsPerStar(CourseSelectionFlags::customMode,
                                                     course ? course->DifficultyCode() : "", RewardTable());
    const int32_t stars = stats.starCount > 0 ? stats.starCount : 0;
    // Whatever the last showing left unpaid was paid when it was left; this run starts afresh.
    coinsToAward = perStar * stars;
    SetRewardShown(coinsToAward);
    if (engine::Text* t = coinsText.get()) t->SetColor(kCoinsWhite);
    // Held back until the visible event, which starts the animation and resets this to -1;
    // m_shownStars keeps the number afterwards.
    showStarsOnVisible = stars;
    m_shownStars = stars;
    // The title says what the stars mean: no "Well done!" over a single star.
    for (LocaText* title : gameObject().GetComponentsInChildren<LocaText>(true))
        if (title->id.rfind("RESULT_TITLE", 0) == 0) title->SetId(TitleTextId(stars));
    // Comes last because the offer depends on coinsToAward and earnedDoublePoints as set above.
    UpdateDoubleButton();
}

void CourseEnd::OnAnimEvent(UISystem::UIAnimEventType type, bool instant) {
    UIGroup::OnAnimEvent(type, instant);
    // The event can arrive after the screen was told to hide again; the popup and stars are then
    // left out.
    if (type != UISystem::UIAnimEventType::visible || !uiShow) return;
    if (m_showVideoHint) {
        // Cleared before the popup opens, so a further visible event does not open a second one.
        m_showVideoHint = false;
        UIManager::ShowPopup(UISystem::PopupType::simpleText, LocaManager::GetString(kRewardedVideoHintKey),
                             [](UISystem::PopupRetval, const UISystem::PopupRetData&) {
                                 return UISystem::ClosePopupRetval::std;
                             });
    }
    if (showStarsOnVisible >= 0) {
        if (StarsAnimation* stars = starsAnimation.get())
            stars->SetStars(showStarsOnVisible, starAnimationDelay);
        showStarsOnVisible = -1;
    }
}

void CourseEnd::UpdateDoubleButton() {
    engine::GameObject* button = doublePointsButton.get();
    // Once the doubling is earned, this method leaves the button alone.
    if (!button || earnedDoublePoints) return;
    // The offer needs coins to double, a loaded video and a connection.
    const bool offer = coinsToAward > 0 &&
                       GameServices::Get<IAdManager>(world()).IsRewardedVideoAdAvailable() &&
                       GameServices::Get<IOnlineTester>(world()).online();
    // Touches the object only on a change, since this runs on each frame while the screen is up.
    if (button->activeSelf() != offer) button->SetActive(offer);
}

void CourseEnd::OnFrame() {
    UIGroup::OnFrame();
    // Polled because the video or the connection can come and go while the player looks at the
    // result.
    if (uiShow) UpdateDoubleButton();
}

// The count is clamped to the four titles 0 to 3, so 5 gives RESULT_TITLE_3 and -1 gives
// RESULT_TITLE_0.
std::string CourseEnd::TitleTextId(int32_t stars) {
    return "RESULT_TITLE_" + std::to_string(std::clamp(stars, 0, 3));
}

std::string CourseEnd::shownErrorPoints() const {
    const engine::Text* t = errorPointsText.get();
    return t ? t->text() : std::string();
}

// Pays landed and flying coins together. With 15 won and doubled, and 4 of the extra coins landed,
// 19 plus 11 makes 30. A second call finds zero and pays nothing, so several exit paths may call
// it in a row.
void CourseEnd::SpawnCoins() {
    // Doubling coins still flying belong to this payout; the ones that land later only animate.
    const int64_t total = static_cast<int64_t>(coinsToAward) + m_coinsInFlight;
    // Raised before the early return, so coins launched earlier no longer match the current payout
    // and leave the counters alone when they land.
    ++m_payout;
    if (total == 0) return;
    // Added up in 64 bits and capped, because the receivers take a 32-bit amount.
    const int32_t amount =
        static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    // The game state is preferred and gets the coin icon's centre as the starting point; the store
    // is the fallback.
    if (Game* game = Game::instance()) {
        game->CollectReward(std::string(kCoinsReward), amount,
                            coinImage ? coinImage->screenCenter() : engine::Vec2(0.0f));
    } else if (IStoreLink* store = world().services().Get<IStoreLink>()) {
        store->AddCoins(amount, true);
    } else {
        // Nothing can take them now: keep them for the next exit or the destruction.
        engine::Log::Error("CourseEnd.SpawnCoins: no game state or store for " + std::to_string(amount) +
                           " coins");
        return;
    }
    m_coinsPaid += amount;
    coinsToAward = 0;
    m_coinsInFlight = 0;
}

void CourseEnd::OnConfirmClicked() {
    // Payment comes first, while the screen is still up, so the later state change finds the
    // counters empty.
    SpawnCoins();
    ObstacleCourseManager::DeletePlayer();
    RidingUI::ShowCourseSelectionCamera();
    UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    if (Game* game = Game::instance())
        if (const auto& course = game->selectedCourse()) Game::OnCourseEnd.Raise(course);
}

// Returns false while hidden, which tells the caller that this screen did not handle the back
// action.
bool CourseEnd::OnBack() {
    if (!uiShow) return false;
    SpawnCoins();
    UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
    return true;
}

void CourseEnd::OnReset() {
    SpawnCoins();
    ObstacleCourseManager::HidePlayer();
    // In editor mode a retry leads back to the editor instead of straight into a new ride.
    BasicSceneLogic::SetSceneState(CourseSelectionFlags::editorMode ? SceneState::editor
                                                                    : SceneState::riding);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

void CourseEnd::OnButton(const std::string& id) {
    if (id == "confirm")
        OnConfirmClicked();
    else if (id == "retry")
        OnReset();
    else if (id == "double")
        OnDoubleCoinButtonClicked();
    else
        UIGroup::OnButton(id);
}

void CourseEnd::OnDoubleCoinButtonClicked() {
    engine::Log::Info("CourseEnd.OnDoubleCoinButtonClicked");
    engine::GameObject* button = doublePointsButton.get();
    GameServices::Get<IEventTracker>(world()).OnEvent("doublePoints", {});
    if (button) button->SetActive(false);
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    // The video can outlast the screen, so the callbacks hold a reference and test it for null
    // instead of capturing this.
    engine::Ref<CourseEnd> self(this);
    GameServices::Get<IAdManager>(world()).ShowRewardedVideoAd(
        [self] {
            CourseEnd* screen = self.get();
            // A repeated reward callback must not double the coins twice.
            if (!screen || screen->earnedDoublePoints) return;
            engine::GameObject* b = screen->doublePointsButton.get();
            // The coins start from the button, so its centre is taken before it is hidden.
            const engine::Vec2 from = CenterOf(b);
            if (b) b->SetActive(false);
            screen->earnedDoublePoints = true;
            // Fixed before the loop, because each landing raises coinsToAward and would otherwise
            // move the loop's end. If the coins were paid before the reward came, this is zero and
            // nothing flies.
            const int32_t count = screen->coinsToAward;
            // Counted before the first launch, so a coin that lands at once already finds itself
            // in the counter.
            screen->m_coinsInFlight += count;
            // Each coin carries the payout number of its launch, which tells on landing whether it
            // has been paid meanwhile.
            const uint32_t payout = screen->m_payout;
            IRewardDisplay& display = GameServices::Get<IRewardDisplay>(screen->world());
            for (int32_t i = 0; i < count; ++i) {
                RewardFlight flight;
                flight.kind = FlyingObjectType::coin;
                flight.id = std::string(kCoinsReward);
                flight.value = 1;
                flight.from = from;
                flight.onArrived = [self, payout](const RewardFlight&, bool) {
                    if (CourseEnd* s = self.get()) s->OnDoublingCoinArrived(payout);
                };
                display.Fly(std::move(flight));
            }
        },
        [self] {
            if (CourseEnd* screen = self.get())
                if (engine::GameObject* b = screen->doublePointsButton.get()) b->SetActive(true);
        });
}

void CourseEnd::OnDoublingCoinArrived(uint32_t payout) {
    // Landing after the screen was left: the coin was paid with the rest already.
    if (payout == m_payout && m_coinsInFlight > 0) {
        // Moves one coin from flying to landed; the unpaid sum stays the same, so leaving at this
        // moment pays neither more nor less.
        --m_coinsInFlight;
        ++coinsToAward;
    }
    if (engine::Text* t = coinsText.get()) t->SetColor(kCoinsDoubled);
    // The display counts up for late coins too, independently of what is owed.
    SetRewardShown(m_rewardShown + 1);
    GameServices::Get<ISoundPlayer>(world()).Play("coinSpawn");
}
