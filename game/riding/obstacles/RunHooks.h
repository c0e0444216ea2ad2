#pragma once
// RunHooks: where the course run reaches the parts of the game that are built around it later
// (fault scoring, the sound player, the player's sound switch). Each hook starts empty and the
// run works without it: a fault is still counted here, a sound is only recorded. The scoring and
// audio subsystems install their handlers at start-up; tests read the counters. Process-wide,
// reset by Reset() between runs of a test.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

class RunHooks {
public:
    // Scoring of a fault (the course errors of the run); called once per fault.
    static inline std::function<void()> obstaclePieceError;
    // Whether the player has sounds switched on; absent means on.
    static inline std::function<bool()> soundsEnabled;
    // Plays a one-shot clip at a scene object; absent means the clip is only recorded.
    static inline std::function<void(std::string_view clip, const engine::GameObject& at)> playSound;

    static void ReportObstaclePieceError();
    static bool SoundsEnabled();
    static void PlaySound(std::string_view clip, const engine::GameObject& at);

    // What happened in this process since the last Reset (read by tests and the scripted rider).
    static int32_t faultsReported() { return s_faults; }
    static const std::vector<std::string>& soundsPlayed() { return s_sounds; }
    static void ResetCounters();

private:
    static inline int32_t s_faults = 0;
    static inline std::vector<std::string> s_sounds;
};
