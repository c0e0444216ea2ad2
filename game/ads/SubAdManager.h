#pragma once
// What the ad manager needs of a sub-manager that talks to one ad service: set itself up (once,
// at start), say whether a rewarded video could be shown now, and show one. Showing eventually
// calls exactly one of success (the reward was earned) and failure (with why), or neither when
// the player closed the video early; `onClosedWithoutReward` then says so, once no late reward
// can come any more.
#include "engine/core/Component.h"

#include <functional>
#include <string>

class SubAdManager : public engine::Component {
public:
    bool ShowingVideo() const { return showingVideo; }
    virtual void Initialize() = 0;
    virtual void ShowRewardedVideoAd(std::function<void()> success,
                                     std::function<void(const std::string&)> failure,
                                     std::function<void()> onClosedWithoutReward = {}) = 0;
    virtual bool IsRewardedVideoReady() const = 0;

protected:
    bool showingVideo = false;
};

// The one sub-manager type there is: 0, the mediation sub-manager.
enum class SubAdManagerType : int32_t { mediation = 0 };
