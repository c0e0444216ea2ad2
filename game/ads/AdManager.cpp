/*
 * Routes rewarded-video requests to the sub-manager picked by subAdManagerType and turns its three
 * callbacks into a single answer. The first instance publishes itself as the world's IAdManager
 * link on creation and initializes the sub-manager on start. Availability, showing state and
 * playback then look up the sub-manager afresh on each call, so an unset reference reads as no
 * video.
 */
#include "game/ads/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"

#include <memory>

void AdManager::VisitFields(engine::FieldArchive& a) {
    a("maxAdManager", maxAdManager);
    a("subAdManagerType", subAdManagerType);
}

void AdManager::OnCreated() {
    // A duplicate returns before it publishes a link, so m_provided stays false and its
    // OnDestroyed leaves the first manager's link and Instance alone.
    if (Instance && Instance != this) {
        world().Destroy(*this);
        return;
    }
    Instance = this;
    if (!transform().parent()) world().DontDestroyOnLoad(gameObject());
    ProvideLink<IAdManager>(world(), this);
    m_provided = true;
}

void AdManager::OnStarted() {
    if (Instance != this) return;
    if (SubAdManager* sub = Current()) sub->Initialize();
}

void AdManager::OnDestroyed() {
    if (m_provided) WithdrawLink<IAdManager>(world(), this);
    m_provided = false;
    if (Instance == this) Instance = nullptr;
}

SubAdManager* AdManager::SubAdManagerFromType(int32_t type) const {
    if (type != static_cast<int32_t>(SubAdManagerType::mediation)) {
        engine::Log::Error("AdManager adContextToManagerMap | No manager found for " + std::to_string(type) +
                           " (mapped to " + std::to_string(subAdManagerType) + ")");
        return nullptr;
    }
    return maxAdManager.get();
}

bool AdManager::IsRewardedVideoAdAvailable() const {
    const SubAdManager* sub = Current();
    return sub && sub->IsRewardedVideoReady();
}

bool AdManager::IsVideoAdShowing() const {
    const SubAdManager* sub = Current();
    return sub && sub->ShowingVideo();
}

void AdManager::ShowRewardedVideo(std::function<void(RewardedVideoAnswer)> onAnswer) {
    // One answer, always on a later frame, whatever the sub-manager does.
    auto answered = std::make_shared<bool>(false);
    engine::World& w = world();
    // The sub-manager gets three copies of this closure; they share the answered flag, so the
    // first call wins and later ones are dropped. Post defers the caller's callback even when the
    // answer is none and is produced right here.
    auto answer = [&w, answered, onAnswer = std::move(onAnswer)](RewardedVideoAnswer a) {
        if (*answered) return;
        *answered = true;
        engine::Log::Info("AdManager: rewarded video " + std::string(RewardedVideoAnswerName(a)));
        if (onAnswer) w.Post([onAnswer, a] { onAnswer(a); });
    };
    SubAdManager* sub = Current();
    if (!sub || !sub->IsRewardedVideoReady()) {
        answer(RewardedVideoAnswer::none);
        return;
    }
    sub->ShowRewardedVideoAd([answer] { answer(RewardedVideoAnswer::finished); },
                             [answer](const std::string& why) {
                                 engine::Log::Info(why);
                                 answer(RewardedVideoAnswer::failed);
                             },
                             [answer] { answer(RewardedVideoAnswer::skipped); });
}
