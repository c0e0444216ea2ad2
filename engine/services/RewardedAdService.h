#pragma once
// RewardedAdService: the platform's rewarded-video mediation, as the game sees it. The game
// initialises it with a listener, asks it to load an ad for an ad unit, asks whether one is ready
// and shows it; everything it reports (initialised, loaded, load failed, displayed, display
// failed, clicked, hidden, reward received, revenue paid) arrives on the main thread at the start
// of a later frame, never inside the request. Provided through World::services() by the app (the
// rewarded-video simulator on the desktop, scripted doubles in tests); lives as long as the world.
//
// Connectivity (below) is the platform's internet reachability, read each frame.
#include <string>
#include <string_view>

namespace engine {

class RewardedAdListener {
public:
    virtual ~RewardedAdListener() = default;
    virtual void OnSdkInitialized() {}
    virtual void OnRewardedAdLoaded(const std::string& /*adUnit*/) {}
    virtual void OnRewardedAdLoadFailed(const std::string& /*adUnit*/, const std::string& /*error*/) {}
    virtual void OnRewardedAdDisplayed(const std::string& /*adUnit*/) {}
    virtual void OnRewardedAdDisplayFailed(const std::string& /*adUnit*/, const std::string& /*error*/) {}
    virtual void OnRewardedAdClicked(const std::string& /*adUnit*/) {}
    virtual void OnRewardedAdHidden(const std::string& /*adUnit*/) {}
    virtual void OnRewardedAdReceivedReward(const std::string& /*adUnit*/) {}
    virtual void OnRewardedAdRevenuePaid(const std::string& /*adUnit*/) {}
};

class RewardedAdService {
public:
    virtual ~RewardedAdService() = default;
    // Reports OnSdkInitialized to `listener` on a later frame; the listener hears everything after.
    virtual void Initialize(RewardedAdListener& listener) = 0;
    // Nothing more reaches `listener` (a listener going away calls this).
    virtual void RemoveListener(const RewardedAdListener& listener) = 0;
    virtual void LoadRewardedAd(std::string_view adUnit) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnit) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnit) = 0;
};

class Connectivity {
public:
    virtual ~Connectivity() = default;
    // Some kind of internet connection is reachable.
    virtual bool reachable() const = 0;
};

// A connectivity answer set by whoever holds it (the desktop, a test).
class FixedConnectivity : public Connectivity {
public:
    explicit FixedConnectivity(bool isOnline = true) : online(isOnline) {}
    bool reachable() const override { return online; }
    bool online;
};

} // namespace engine
