#pragma once
// CourseEnd: the result screen after a ride (UI state `courseResult`). Shows the stars, this
// run's time and error points beside the records, and the coins won (coins per star by the
// course's difficulty, 1 per star on the player's own courses); a rewarded video can double
// them. Every way off the screen (confirm, back, retry, destruction) pays the coins exactly
// once; coins of a doubling still flying when the player leaves are paid with the rest. A UI
// group on its panel below the UI manager, published as instance from creation to destruction.
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/PersistentKeys.h"
#include "game/riding/run/RunScoring.h"
#include "game/ui/UIGroup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class StarsAnimation;

struct DifficultyCoinRewardPair {
    std::string difficultyCode;
    int32_t baseCoinAward = 0;
    void VisitFields(engine::FieldArchive& a) {
        a("difficultyCode", difficultyCode);
        a("baseCoinAward", baseCoinAward);
    }
};

class CourseEnd : public UISystem::UIGroup {
public:
    static inline CourseEnd* instance = nullptr;
    static constexpr std::string_view kRewardedVideoHintKey = PersistentKeys::tutorialRewardedVideo.name;

    // Authored.
    std::vector<DifficultyCoinRewardPair> difficultyRewards;
    engine::Ref<engine::GameObject> doublePointsButton;
    engine::Ref<engine::Text> completionTimeText;
    engine::Ref<engine::Text> recordTimeText;
    // The course's target time and its row, which hides for a course without one (may be absent).
    engine::Ref<engine::Text> targetTimeText;
    engine::Ref<engine::GameObject> targetTimeRow;
    engine::Ref<engine::Text> recordErrorPointsText;
    engine::Ref<engine::Text> errorPointsText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::RectTransform> coinImage;
    engine::Ref<StarsAnimation> starsAnimation;
    float starAnimationDelay = 1.0f;

    // Run time.
    int32_t coinsToAward = 0;
    bool earnedDoublePoints = false;
    int32_t showStarsOnVisible = -1;

    void VisitFields(engine::FieldArchive& a) override;

    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    using UIGroup::OnAnimEvent;
    void OnAnimEvent(UISystem::UIAnimEventType type, bool instant) override;
    bool OnBack() override;
    void OnButton(const std::string& id) override;

    void OnConfirmClicked();
    void OnReset();
    void OnDoubleCoinButtonClicked();

    // Doubling coins still on their way to the coin icon (paid with the rest when leaving).
    int32_t coinsInFlight() const { return m_coinsInFlight; }
    // The coins shown as won (the count-up number).
    int32_t rewardShown() const { return m_rewardShown; }
    // What the screen shows of this run: stars and error points.
    int32_t shownStars() const { return m_shownStars; }
    std::string shownErrorPoints() const;
    // The result's title for that many stars.
    static std::string TitleTextId(int32_t stars);
    // Coins paid out by this screen since it was made (tests).
    int64_t coinsPaid() const { return m_coinsPaid; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void SpawnCoins();
    void OnDoublingCoinArrived(uint32_t payout);
    void SetRewardShown(int32_t value);
    void UpdateDoubleButton();
    std::vector<RunScoring::DifficultyReward> RewardTable() const;

    bool m_showVideoHint = false;
    int32_t m_coinsInFlight = 0;
    int32_t m_shownStars = 0;
    int32_t m_rewardShown = 0;
    int64_t m_coinsPaid = 0;
    // Bumped by every payout, so a doubling coin that lands afterwards only animates.
    uint32_t m_payout = 0;
};
