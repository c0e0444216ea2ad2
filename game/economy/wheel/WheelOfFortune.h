#pragma once
// The wheel of fortune: a disc of equal segments, each paying a reward (coins or boosters, some
// drawn from reward pools, some marked as jackpot). The player grabs the disc, swings it and lets
// go; it spins with the swing's speed, slows down, stops on a segment and offers that segment's
// rewards, which fly to their counters on "collect". After a spin a video may buy another one, at
// most `maxRetries` times per opening. One instance, on the wheel's panel below the UI root
// (kept across scene loads with it); it is the world's wheel service while it lives.
//
// The free spin is the wheel timer's business: an opening offers a spin only while the timer says
// the free spin is due (or a video bought one), so opening the booster panel again and again does
// not hand out spins. Without a free spin the panel shows when the next one comes and, when a video
// is available, offers a spin for a video right away.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"
#include "game/core/services/IWheelOfFortune.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class WheelOfFortuneEntry;
class WheelRewardEntry;

class WheelOfFortune : public engine::Component,
                       public IWheelOfFortune,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    enum class State : int32_t {
        undef = 0,
        start = 1,
        hold = 2,
        rotate = 3,
        collect = 4,
        video = 5,
        close = 6,
        closed = 7,
        retry = 8
    };

    struct RewardItem {
        std::string id; // "coins" or a booster item id
        int32_t count = 0;
        std::string icon;
        void VisitFields(engine::FieldArchive& a);
    };
    struct RewardPoolReward {
        std::string poolID;
        int32_t numItems = 0;      // how many different pool entries are drawn
        int32_t itemsPerEntry = 0; // the count paid for each drawn entry
        void VisitFields(engine::FieldArchive& a);
    };
    struct RewardPoolItem {
        std::string id;
        std::string icon;
        void VisitFields(engine::FieldArchive& a);
    };
    struct RewardPool {
        std::string id;
        std::vector<RewardPoolItem> entries;
        void VisitFields(engine::FieldArchive& a);
        // `num` different entries drawn without repetition, in drawing order; all of them in
        // order when `num` reaches their number; none for 0 or less.
        std::vector<RewardPoolItem> GetItems(int32_t num, std::mt19937& random) const;
    };
    struct Reward {
        std::string hint;
        bool isJackpot = false;
        std::string icon;
        std::vector<RewardItem> itemRewards;
        std::vector<RewardPoolReward> poolRewards;
        void VisitFields(engine::FieldArchive& a);
    };
    struct EntryData {
        engine::Ref<WheelOfFortuneEntry> entry;
        float rotStart = 0.0f;
        float rotEnd = 0.0f;
        int32_t reward = -1; // index into `rewards`
    };
    // One won reward line, as the wheel pays it.
    struct WonReward {
        std::string id;
        int32_t count = 0;
        std::string icon;
    };

    // Authored.
    std::vector<RewardPool> rewardPools;
    std::vector<Reward> rewards;
    engine::Ref<engine::GameObject> animator;   // "show"
    engine::Ref<engine::GameObject> animatorUI; // "state", "jackpot"
    int32_t numLights = 24;
    float startSpeedMin = 1.0f;
    float startSpeedMax = 10.0f;
    float decelerationMin = 1.0f;
    float decelerationMax = 4.0f;
    float speedStop = 0.08f;
    float speedRand = 0.05f;
    float spacingAngle = 2.0f;
    float waitOnExit = 2.0f;
    float clickAngle = 10.0f;
    int32_t maxRetries = 2;
    std::vector<std::string> clickSounds;
    engine::Ref<engine::GameObject> entryTemplate;
    engine::Ref<engine::GameObject> lightTemplate;
    engine::Ref<engine::GameObject> lightTemplate2;
    engine::Ref<engine::GameObject> rewardTemplate;
    engine::Ref<engine::GameObject> rectTransWheel;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> rewardIcon;
    engine::Ref<engine::GameObject> buttonCollect;
    engine::Ref<engine::GameObject> buttonRetry;
    // Shown while the wheel waits for a swing (a hand that says "turn me").
    engine::Ref<engine::GameObject> objSwingHint;
    // Shown while no spin is offered: a clock and the time to the next free spin.
    engine::Ref<engine::GameObject> objNextFree;
    engine::Ref<engine::GameObject> txtNextFree;
    uint32_t randomSeed = 0; // 0: seeded from the wall clock

    // Run time.
    std::vector<EntryData> entryData;
    std::vector<engine::Ref<WheelRewardEntry>> curRewardIcons;
    std::vector<engine::Ref<engine::GameObject>> lights;
    bool dragActive = false;
    engine::Vec2 wheelCenter{0.0f};
    engine::Vec2 vecDiffStart{0.0f};
    float wheelStartRotation = 0.0f;
    float wheelCurrentRotation = 0.0f;
    float wheelCurrentSpeed = 0.0f;
    float wheelRotationMin = 0.0f;
    float wheelRotationMax = 360.0f;
    float wheelLastRotation = 0.0f;
    float wheelLastDiv = 0.0f;
    float rotDiff = 0.0f;
    float closeTimer = 0.0f;
    float invClickAngle = 0.1f;
    int32_t rewardIndex = -1;
    int32_t lastSegment = -1; // where the last spin stopped (kept after collecting)
    bool rewardIsJackpot = false;
    bool show = false;
    bool sounds = true;
    int32_t retryCounter = 0;
    State state = State::undef;

    // Class-wide events of the one wheel (each starts with no handler).
    static engine::Event<WheelOfFortuneSoundID>& OnSound() { return s_onSound; }
    static engine::Event<>& OnRetry() { return s_onRetry; }
    // A spin began (true for a video spin); named apart from the component's own start hook.
    static engine::Event<bool>& OnSpinStarted() { return s_onStarted; }
    static engine::Event<>& OnStopped() { return s_onStopped; }
    static engine::Event<>& OnCollected() { return s_onCollected; }
    static engine::Event<const std::string&, int32_t, engine::Vec2>& OnReward() { return s_onReward; }
    static engine::Event<bool>& OnShow() { return s_onShow; }

    static WheelOfFortune* instance() { return s_instance; }

    void VisitFields(engine::FieldArchive& a) override;

    // IWheelOfFortune
    void Init(bool soundsEnabled) override;
    void SetSoundsEnabled(bool enabled) override { SetSound(enabled); }
    engine::Event<const std::string&, int32_t, engine::Vec2>& RewardEvent() override { return s_onReward; }
    engine::Event<bool>& ShowEvent() override { return s_onShow; }
    engine::Event<WheelOfFortuneSoundID>& SoundEvent() override { return s_onSound; }
    void Show() override;
    bool OnBack() override;

    void Close();
    void SetSound(bool enabled) { sounds = enabled; }
    void SetState(State next);

    // Pointer input on the disc.
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override { OnItemDrag(&data); }
    void OnItemDrag(engine::PointerEventData* data);
    void OnPointerUp(engine::PointerEventData& data) override;

    void OnCollect();
    void OnRetryClicked();
    void OnVideoDone(bool success, const std::string& message);

    // The entry (index into `entryData`) whose segment lies under the pointer at `rotation`; -1 in a
    // gap between segments.
    int32_t GetIndex(float rotation) const;
    // The reward (index into `rewards`) under the pointer at `rotation`; -1 in a gap.
    int32_t GetRewardAt(float rotation) const;
    // One frame of free spinning (what `OnFrame` does in `rotate`).
    void StepRotation(float deltaTime);

    // What the wheel offers now: "free" (a free spin waits), "video" (a spin for a video is offered,
    // or a spin a video bought waits), "none".
    std::string Offer() const;
    const std::vector<WonReward>& wonRewards() const { return m_won; }
    bool initialised() const { return m_initialised; }
    // Reseeds the wheel's random source (tests and scenarios).
    void Seed(uint32_t seed) { m_random.seed(seed); }

    // Buttons of the panel ("collect", "retry", "close").
    void OnButton(const std::string& id);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    void BuildLights();
    void BuildSegments();
    void CreateReward(const Reward& reward);
    void AddRewardEntry(const WonReward& won, size_t index);
    // Within a creep's last stretch of a segment's edge.
    bool NearEdge(int32_t index, float rotation) const;
    void BlinkLights(float dt);
    bool SpinWaiting() const { return m_spinIsFree || m_videoSpinWaiting; }
    void ClearRewardEntries();
    void CheckClickSound();
    void ApplyRotation();
    void ShowPanel(bool visible);
    void RefreshOfferWidgets();
    bool FreeSpinDue() const;
    bool VideoSpinPossible() const;
    void SetAnimatorInt(const char* name, int value) const;
    void SetAnimatorBool(engine::GameObject* target, const char* name, bool value) const;
    void Track(const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& params = {}) const;
    engine::Vec2 ScreenPosition(const engine::GameObject* go) const;

    static inline WheelOfFortune* s_instance = nullptr;
    static inline engine::Event<WheelOfFortuneSoundID> s_onSound;
    static inline engine::Event<> s_onRetry;
    static inline engine::Event<bool> s_onStarted;
    static inline engine::Event<> s_onStopped;
    static inline engine::Event<> s_onCollected;
    static inline engine::Event<const std::string&, int32_t, engine::Vec2> s_onReward;
    static inline engine::Event<bool> s_onShow;

    std::mt19937 m_random{1u};
    std::vector<WonReward> m_won;
    std::vector<engine::Subscription> m_buttonClicks;
    bool m_initialised = false;
    bool m_pendingCollect = false;   // an uncollected reward is offered again at the end of the frame
    bool m_spinIsFree = false;       // the waiting spin is the free one
    bool m_videoSpinWaiting = false; // a video bought a spin that has not been swung yet
    bool m_crept = false;            // this stop crept out of a gap
    float m_blinkTimer = 0.0f;
    bool m_blinkPhase = false;
    static constexpr float kCreepInto = 1.5f;    // degrees a crept wheel goes into its segment
    static constexpr float kBlinkSeconds = 0.4f; // between two flashes of the rim's lights
};

constexpr auto EnumNameTable(WheelOfFortune::State) {
    using enum WheelOfFortune::State;
    return engine::EnumTable<WheelOfFortune::State>({{undef, "undef"},
                                                     {start, "start"},
                                                     {hold, "hold"},
                                                     {rotate, "rotate"},
                                                     {collect, "collect"},
                                                     {video, "video"},
                                                     {close, "close"},
                                                     {closed, "closed"},
                                                     {retry, "retry"}});
}
