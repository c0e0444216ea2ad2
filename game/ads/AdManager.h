#pragma once
// The one ad manager of an app run: every feature that offers a rewarded video (another wheel
// spin, skipping the timer box, double coins, the daily bonus) asks it through the world's
// rewarded-video service (IAdManager), and it forwards to the sub-manager of its type. It
// survives scene changes; a second one removes itself.
//
// Every answer comes on a later frame: finished when the reward was earned, failed when the video
// could not be shown, none when none was ready, skipped when the player closed it early.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/SubAdManager.h"
#include "game/core/services/IAdManager.h"

class AdManager : public engine::Component, public IAdManager {
public:
    static inline AdManager* Instance = nullptr;

    // Authored.
    engine::Ref<SubAdManager> maxAdManager;
    int32_t subAdManagerType = 0;

    void VisitFields(engine::FieldArchive& a) override;

    // Type 0 gives the mediation sub-manager; any other is a programming error (logged, none).
    SubAdManager* SubAdManagerFromType(int32_t type) const;

    // IAdManager
    bool IsRewardedVideoAdAvailable() const override;
    void ShowRewardedVideo(std::function<void(RewardedVideoAnswer)> onAnswer) override;
    bool IsVideoAdShowing() const override;
    bool ShowingVideo() const { return IsVideoAdShowing(); }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    SubAdManager* Current() const { return SubAdManagerFromType(subAdManagerType); }
    bool m_provided = false;
};
