#pragma once
// The advert manager's rewarded video as the screens see it. The rewarded-video Part provides
// it; until then no video is ever available.
#include <functional>

class IAdManager {
public:
    virtual ~IAdManager() = default;
    virtual bool IsRewardedVideoAdAvailable() const = 0;
    // Exactly one of the callbacks is called, on a later frame.
    virtual void ShowRewardedVideoAd(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    // A video covers the screen (the back button waits).
    virtual bool IsVideoAdShowing() const = 0;
};
