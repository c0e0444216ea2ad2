#pragma once
// The sub-manager over the platform's rewarded-video mediation (engine::RewardedAdService): it
// keeps one rewarded ad loaded for its ad unit, retries failed loads after 2, 4, 8, 16, 32 and
// then every 64 seconds (game time), and turns the service's notifications into the caller's
// success or failure. A reward reported shortly after the video was closed still counts: some
// ad services report it after "hidden", so the callbacks are kept for a short grace time before
// the video counts as closed without reward.
#include "engine/services/RewardedAdService.h"
#include "game/ads/SubAdManager.h"

#include <cstdint>
#include <string>

class MediationAdManager : public SubAdManager, public engine::RewardedAdListener {
public:
    // Seconds a reward may come after the video was hidden.
    static constexpr float kLateRewardGrace = 1.0f;

    // Authored: the service's rewarded ad unit ids (only the Android one is used).
    std::string androidAdUnitId = "hoofline-rewarded";
    std::string iOSAdUnitId = "hoofline-rewarded-ios";

    // Run time: failed loads in a row.
    int32_t adLoadingRetryAmount = 0;

    void VisitFields(engine::FieldArchive& a) override;

    // Seconds before the next load after a failure, with `failuresBefore` failures in a row before it.
    static float RetryDelaySeconds(int32_t failuresBefore);

    void Initialize() override;
    void ShowRewardedVideoAd(std::function<void()> success, std::function<void(const std::string&)> failure,
                             std::function<void()> onClosedWithoutReward = {}) override;
    bool IsRewardedVideoReady() const override;
    void ClearListeners();
    const std::string& GetAdUnitId() const { return androidAdUnitId; }
    // Seconds until the next retry, negative when none is waiting.
    float retryIn() const { return m_retryIn; }

    // engine::RewardedAdListener
    void OnSdkInitialized() override;
    void OnRewardedAdLoaded(const std::string& adUnit) override;
    void OnRewardedAdLoadFailed(const std::string& adUnit, const std::string& error) override;
    void OnRewardedAdDisplayed(const std::string& adUnit) override;
    void OnRewardedAdDisplayFailed(const std::string& adUnit, const std::string& error) override;
    void OnRewardedAdHidden(const std::string& adUnit) override;
    void OnRewardedAdReceivedReward(const std::string& adUnit) override;

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::RewardedAdService* Service() const;
    void InitializeRewardedAds();
    void LoadRewardedAd();

    std::function<void()> m_success;
    std::function<void(const std::string&)> m_failure;
    std::function<void()> m_closed;
    float m_retryIn = -1.0f;
    float m_graceLeft = -1.0f;
    bool m_initialized = false;
};
