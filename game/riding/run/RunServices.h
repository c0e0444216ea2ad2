#pragma once
// RunServices: where a run reaches the parts of the game that arrive later (rewarded video, the
// network check, the sound player, analytics). Each hook starts empty and the run works without
// it: no video is offered, sounds and analytics events are only recorded here so tests and
// scenarios can read them. The later owners install their handler at start-up and clear it when
// they go away. Process-wide; ResetRecords() empties the records between tests.
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The advert manager's rewarded video as the result screen sees it.
class IRewardedVideo {
public:
    virtual ~IRewardedVideo() = default;
    virtual bool IsRewardedVideoAdAvailable() const = 0;
    // Exactly one of the callbacks is called, on a later frame.
    virtual void ShowRewardedVideoAd(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
};

class RunServices {
public:
    using TrackingParameters = std::vector<std::pair<std::string, std::string>>;

    static inline IRewardedVideo* rewardedVideo = nullptr;
    // Whether the device has a network connection; absent means offline.
    static inline std::function<bool()> online;
    // Plays a sound by its id; absent means only recorded.
    static inline std::function<void(std::string_view id)> playSound;
    // Where a screen's coin payout goes (a flight to the coin counter, credited on arrival).
    // Absent: the game state's reward flight, else straight into the store. True when taken.
    static inline std::function<bool(int32_t coins, float fromX, float fromY)> payCoins;
    // Forwards an analytics event; absent means only recorded.
    static inline std::function<void(const std::string& name, const TrackingParameters&)> track;

    // After a run's records were saved: objects that depend on the player's progress refresh.
    static inline engine::Event<> onProgressChanged;

    static bool RewardedVideoAvailable() {
        return rewardedVideo && rewardedVideo->IsRewardedVideoAdAvailable();
    }
    static bool Online() { return online && online(); }
    static void PlaySound(std::string_view id);
    static void Track(const std::string& name, const TrackingParameters& parameters);

    static const std::vector<std::string>& soundsPlayed() { return s_sounds; }
    static const std::vector<std::string>& eventsTracked() { return s_events; }
    static int32_t CountSound(std::string_view id);
    static void ResetRecords();

private:
    static inline std::vector<std::string> s_sounds;
    static inline std::vector<std::string> s_events;
};
