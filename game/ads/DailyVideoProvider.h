#pragma once
// The daily bonus: once per calendar day the player may watch a rewarded video for coins. The
// offer stands whenever its time has come (the next local midnight after the last bonus; a fresh
// install at once), it is not hidden and a video is ready; it is checked every 3 seconds and
// shown by the daily-bonus button of the in-game bar. The coins fly to the counter and are
// credited as they land. The next time is kept under "daily_video_timeNext".
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "game/ui/PopupTypes.h"

#include <cstdint>

class DailyVideoProvider : public engine::Component {
public:
    static inline DailyVideoProvider* instance = nullptr;
    static constexpr float kCheckSeconds = 3.0f;

    // Authored.
    int32_t rewardCoins = 100;
    bool hide = false;

    // Run time.
    engine::DateTime timeNext;

    void VisitFields(engine::FieldArchive& a) override;

    // Whether the daily bonus is offered now, and its changes (the bar's button listens).
    bool offered() const { return m_offered; }
    engine::Event<bool>& OfferChanged() { return m_offerChanged; }

    void UpdateState();
    // The daily-bonus button: the question popup when a video is ready, else "no video".
    static void Show();
    bool OnVideoPopup(UISystem::PopupRetval answer);
    void OnVideoDone(bool success);
    static int32_t GetRewardAmountCoins();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetOffered(bool offered);
    float m_checkIn = 0.0f;
    bool m_offered = false;
    bool m_waitingForVideo = false;
    engine::Event<bool> m_offerChanged;
};
