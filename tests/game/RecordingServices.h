#pragma once
// Recording fakes of the game services, installed per test world: what a screen or rule asked
// of sound, music, analytics and the UI states is read back from here.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/services/IAdManager.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IGameSettings.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IUIStates.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RecordingSoundPlayer : public ISoundPlayer {
public:
    std::vector<std::string> played;
    std::vector<int32_t> storeSounds;
    // (clip, object name) of every clip played at an object.
    std::vector<std::pair<std::string, std::string>> clips;

    void Play(std::string_view soundId) override { played.emplace_back(soundId); }
    void PlayStoreSound(int32_t id) override { storeSounds.push_back(id); }
    void PlayClipAt(std::string_view clip, const engine::GameObject& at) override {
        clips.emplace_back(std::string(clip), at.name());
    }
    int Count(std::string_view id) const {
        return static_cast<int>(std::count(played.begin(), played.end(), id));
    }
    int CountClip(std::string_view clip) const {
        return static_cast<int>(
            std::count_if(clips.begin(), clips.end(), [&](const auto& c) { return c.first == clip; }));
    }
};

class RecordingMusicPlayer : public IMusicPlayer {
public:
    // "play:<id>" or "stop:<id>", in order.
    std::vector<std::string> calls;
    void Play(std::string_view id, bool) override { calls.push_back("play:" + std::string(id)); }
    void Stop(std::string_view id, bool) override { calls.push_back("stop:" + std::string(id)); }
    void StopType(std::string_view type, bool) override { calls.push_back("stopType:" + std::string(type)); }
    bool ready() const override { return true; }
};

class RecordingEventTracker : public IEventTracker {
public:
    std::vector<std::string> events;
    std::vector<std::pair<std::string, double>> timeAtLocation;
    void OnEvent(const std::string& name, const TrackingParameters&) override { events.push_back(name); }
    void TimeAtLocation(std::string_view id, double seconds) override {
        timeAtLocation.emplace_back(std::string(id), seconds);
    }
};

class RecordingUIStates : public IUIStates {
public:
    std::vector<std::pair<UISystem::UIStateID, UISystem::UIStateStyle>> requests;
    void SetState(UISystem::UIStateID state, UISystem::UIStateStyle style) override {
        requests.emplace_back(state, style);
    }
    std::vector<IGlobal*> Groups() override { return {}; }
};

class SwitchSettings : public IGameSettings {
public:
    bool sounds = true;
    engine::Event<bool> changed;
    bool soundsEnabled() const override { return sounds; }
    engine::Event<bool>& SoundsEnabledEvent() override { return changed; }
};

// A rewarded video the test answers: `available` is what features see; every request is held
// (as a video on screen would be) until the test calls Answer, or answered at once with
// `autoAnswer` when that is set. `requests` counts the videos asked for.
class RecordingAdManager : public IAdManager {
public:
    bool available = true;
    std::optional<RewardedVideoAnswer> autoAnswer;
    int requests = 0;
    std::vector<std::function<void(RewardedVideoAnswer)>> waiting;

    bool IsRewardedVideoAdAvailable() const override { return available; }
    void ShowRewardedVideo(std::function<void(RewardedVideoAnswer)> onAnswer) override {
        ++requests;
        if (autoAnswer) {
            if (onAnswer) onAnswer(*autoAnswer);
            return;
        }
        waiting.push_back(std::move(onAnswer));
    }
    bool IsVideoAdShowing() const override { return !waiting.empty(); }
    // Ends the oldest video on screen with that answer; false when none is waiting.
    bool Answer(RewardedVideoAnswer answer) {
        if (waiting.empty()) return false;
        auto onAnswer = std::move(waiting.front());
        waiting.erase(waiting.begin());
        if (onAnswer) onAnswer(answer);
        return true;
    }
};

// Installs a fresh fake of that interface in the world and hands it back.
template <class Interface, class Fake> std::shared_ptr<Fake> InstallFake(engine::World& world) {
    auto fake = std::make_shared<Fake>();
    world.services().Provide<Interface>(fake);
    return fake;
}
