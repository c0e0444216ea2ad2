#pragma once
// RewardedAdSimulator: the desktop's rewarded-video mediation. There is no ad network on the
// desktop, so it plays the part locally: a load succeeds (or fails while the answer is "none"),
// and a shown video ends the way its answer says:
//   finished  displayed, reward received, hidden;
//   skipped   displayed, hidden (closed early, no reward);
//   failed    display failed;
//   none      no video can be loaded (nothing is ready, loads fail);
//   play      displayed, then whatever plays the video for the player (the game's own video
//             card, set with SetPlayer) says whether it was watched to the end; without a
//             player it counts as finished.
// Answers come from `video_simulator.json` in the player's folder (see docs/video_simulator.md):
// a list used one per shown video, then the standing answer (default "play"). A script sets the
// next answer with SetNextAnswer. Every report arrives through World::Post on a later frame.
#include "engine/core/EnumNames.h"
#include "engine/services/RewardedAdService.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class SimulatedVideo { play, finished, skipped, failed, none };

constexpr auto EnumNameTable(SimulatedVideo) {
    using enum SimulatedVideo;
    return EnumTable<SimulatedVideo>(
        {{play, "play"}, {finished, "finished"}, {skipped, "skipped"}, {failed, "failed"}, {none, "none"}});
}

struct RewardedAdSimulatorSettings {
    SimulatedVideo answer = SimulatedVideo::play;
    std::vector<SimulatedVideo> answers;
    bool online = true;
    int answerDelayFrames = 1;

    // JSON text; unknown or mistyped entries are reported in `problems` and keep their defaults;
    // a text that is not a JSON object gives none.
    static std::optional<RewardedAdSimulatorSettings> Parse(std::string_view json,
                                                            std::vector<std::string>& problems);
    // The file's settings, or the defaults when it is missing (silently) or broken (logged).
    static RewardedAdSimulatorSettings LoadOrDefault(const std::filesystem::path& file);
};

class RewardedAdSimulator : public RewardedAdService {
public:
    static constexpr std::string_view kSettingsFileName = "video_simulator.json";
    // Plays a video for the player and calls `done(watchedToTheEnd)` once, later.
    using Player = std::function<void(std::function<void(bool)> done)>;

    RewardedAdSimulator(World& world, RewardedAdSimulatorSettings settings = {});
    ~RewardedAdSimulator() override;

    void Initialize(RewardedAdListener& listener) override;
    void RemoveListener(const RewardedAdListener& listener) override;
    void LoadRewardedAd(std::string_view adUnit) override;
    bool IsRewardedAdReady(std::string_view adUnit) const override;
    void ShowRewardedAd(std::string_view adUnit) override;

    // The answer for the next shown video ("none": no video until another answer is set).
    void SetNextAnswer(SimulatedVideo answer);
    void SetPlayer(Player player) { m_player = std::move(player); }
    bool hasPlayer() const { return static_cast<bool>(m_player); }
    const RewardedAdSimulatorSettings& settings() const { return m_settings; }
    int shown() const { return m_shown; }

private:
    SimulatedVideo NextAnswer() const;
    void Report(std::function<void(RewardedAdListener&)> report, int extraFrames = 0);

    World& m_world;
    RewardedAdSimulatorSettings m_settings;
    std::deque<SimulatedVideo> m_queue;
    std::optional<SimulatedVideo> m_next;
    RewardedAdListener* m_listener = nullptr;
    // Guards posted reports against a listener or simulator that went away meanwhile.
    std::shared_ptr<RewardedAdSimulator*> m_alive;
    Player m_player;
    std::string m_loadedUnit;
    bool m_loaded = false;
    bool m_showing = false;
    int m_shown = 0;
};

} // namespace engine
