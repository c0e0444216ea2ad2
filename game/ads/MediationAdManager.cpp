/*
 * Keeps a rewarded ad loaded and turns the ad service's notifications into one of three stored
 * callbacks. Initialize hands this listener to the service, and OnSdkInitialized starts the first
 * load. Failed loads are retried from OnFrame after growing delays, and a hidden or undisplayable
 * ad triggers the next load. ShowRewardedVideoAd stores the callbacks; a reward, a display failure
 * or an expired grace period takes one of them and clears all three.
 */
#include "game/ads/MediationAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>
#include <cmath>

void MediationAdManager::VisitFields(engine::FieldArchive& a) {
    a("androidAdUnitId", androidAdUnitId);
    a("iOSAdUnitId", iOSAdUnitId);
}

float MediationAdManager::RetryDelaySeconds(int32_t failuresBefore) {
    // The delay doubles up to a cap: 0 earlier failures give exponent 1 and 2 s, 2 give 8 s, and 5
    // or more give 64 s. Negative counts act as 0.
    const int32_t exponent = std::min(std::max(failuresBefore, 0) + 1, 6);
    return static_cast<float>(1 << exponent);
}

engine::RewardedAdService* MediationAdManager::Service() const {
    return world().services().Get<engine::RewardedAdService>();
}

void MediationAdManager::Initialize() {
    engine::RewardedAdService* service = Service();
    if (!service) {
        engine::Log::Info("MediationAdManager: no rewarded video service in this build; no video is offered");
        return;
    }
    service->Initialize(*this);
}

void MediationAdManager::OnSdkInitialized() {
    m_initialized = true;
    InitializeRewardedAds();
}

void MediationAdManager::InitializeRewardedAds() {
    // The notifications reach this listener already; what is left is the first load.
    LoadRewardedAd();
}

void MediationAdManager::LoadRewardedAd() {
    if (engine::RewardedAdService* service = Service()) service->LoadRewardedAd(androidAdUnitId);
}

bool MediationAdManager::IsRewardedVideoReady() const {
    const engine::RewardedAdService* service = Service();
    // A running grace period counts as not ready, because a new show would overwrite the callbacks
    // still waiting for a late reward.
    return m_initialized && service && !showingVideo && m_graceLeft < 0.0f &&
           service->IsRewardedAdReady(androidAdUnitId);
}

void MediationAdManager::ShowRewardedVideoAd(std::function<void()> success,
                                             std::function<void(const std::string&)> failure,
                                             std::function<void()> onClosedWithoutReward) {
    if (!IsRewardedVideoReady()) {
        if (failure) failure("MediationAdManager: the rewarded ad is not ready yet");
        return;
    }
    m_success = std::move(success);
    m_failure = std::move(failure);
    m_closed = std::move(onClosedWithoutReward);
    Service()->ShowRewardedAd(androidAdUnitId);
}

void MediationAdManager::ClearListeners() {
    m_success = nullptr;
    m_failure = nullptr;
    m_closed = nullptr;
    m_graceLeft = -1.0f;
}

void MediationAdManager::OnRewardedAdLoaded(const std::string&) {
    // A successful load puts the next failure back at the 2 s delay and cancels a pending retry.
    adLoadingRetryAmount = 0;
    m_retryIn = -1.0f;
}

void MediationAdManager::OnRewardedAdLoadFailed(const std::string&, const std::string& error) {
    const int32_t before = adLoadingRetryAmount;
    ++adLoadingRetryAmount;
    m_retryIn = RetryDelaySeconds(before);
    engine::Log::Info("MediationAdManager: rewarded ad failed to load (" + error + "), retry in " +
                      std::to_string(static_cast<int>(m_retryIn)) + " s");
}

void MediationAdManager::OnRewardedAdDisplayed(const std::string&) {
    showingVideo = true;
}

void MediationAdManager::OnRewardedAdDisplayFailed(const std::string&, const std::string& error) {
    showingVideo = false;
    // Moved out before ClearListeners empties the field and called only afterwards, so a callback
    // that stores new listeners does not have them wiped.
    auto failure = std::move(m_failure);
    ClearListeners();
    if (failure) failure("MediationAdManager: the rewarded ad failed to display (" + error + ")");
    LoadRewardedAd();
}

void MediationAdManager::OnRewardedAdReceivedReward(const std::string&) {
    // The reward may come before or after the ad is hidden. If before, clearing leaves
    // OnRewardedAdHidden no callbacks and no grace starts; if after, clearing ends the grace and
    // drops the closed callback.
    auto success = std::move(m_success);
    showingVideo = false;
    ClearListeners();
    if (success) success();
}

void MediationAdManager::OnRewardedAdHidden(const std::string&) {
    showingVideo = false;
    // The failure callback is not called here: a reward may still follow.
    if (m_success || m_closed) m_graceLeft = kLateRewardGrace;
    LoadRewardedAd();
}

void MediationAdManager::OnFrame() {
    const float dt = time().deltaTime();
    if (m_retryIn >= 0.0f) {
        m_retryIn -= dt;
        if (m_retryIn <= 0.0f) {
            // Reset before loading, so a failure reported from inside the call can set a new delay
            // that survives.
            m_retryIn = -1.0f;
            LoadRewardedAd();
        }
    }
    if (m_graceLeft >= 0.0f) {
        // Real time: the grace must end even while the game clock stands.
        m_graceLeft -= time().unscaledDeltaTime();
        if (m_graceLeft < 0.0f) {
            auto closed = std::move(m_closed);
            ClearListeners();
            if (closed) closed();
        }
    }
}

void MediationAdManager::OnDestroyed() {
    // The listener is removed before the callbacks are dropped; pending ones are discarded without
    // being called.
    if (engine::RewardedAdService* service = Service()) service->RemoveListener(*this);
    ClearListeners();
}
