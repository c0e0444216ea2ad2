#pragma once
// The rewarded video as a feature asks for it: is one available now, show one, and how it ended.
// The rewarded-video Part provides it (the ad manager over the ad service, or the desktop
// simulator); the default never has a video and answers `none`.
//
// A feature offers its video button only while IsRewardedVideoAdAvailable() is true, then calls
// ShowRewardedVideo and waits in its video state for the one answer:
//   finished  the player watched it: give the reward;
//   skipped   closed before the end: no reward, the feature leaves its video state;
//   failed    the video could not be shown: no reward, the offer may come back later;
//   none      no video was available after all: no reward, hide the offer.
// The answer comes on a later frame; never during the call itself, so a feature may change its
// state after asking.
#include <cstdint>
#include <functional>
#include <string_view>

enum class RewardedVideoAnswer : int32_t { finished = 0, skipped = 1, failed = 2, none = 3 };

// "finished", "skipped", "failed", "none" (the scenario command's words, also used in logs).
std::string_view RewardedVideoAnswerName(RewardedVideoAnswer answer);
// The answer of that name; false for an unknown word.
bool ParseRewardedVideoAnswer(std::string_view word, RewardedVideoAnswer& answer);

class IAdManager {
public:
    virtual ~IAdManager() = default;
    virtual bool IsRewardedVideoAdAvailable() const = 0;
    // Exactly one answer per call, on a later frame (an empty callback is allowed).
    virtual void ShowRewardedVideo(std::function<void(RewardedVideoAnswer)> onAnswer) = 0;
    // A video covers the screen (the back button waits).
    virtual bool IsVideoAdShowing() const = 0;

    // The ad manager's own two-callback form: success for a finished video, failure for one that
    // failed or was not available, neither for one the player closed early.
    void ShowRewardedVideoAd(std::function<void()> onSuccess, std::function<void()> onFailure) {
        ShowRewardedVideo(
            [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](RewardedVideoAnswer answer) {
                if (answer == RewardedVideoAnswer::finished) {
                    if (onSuccess) onSuccess();
                } else if (answer != RewardedVideoAnswer::skipped) {
                    if (onFailure) onFailure();
                }
            });
    }
};
