// Feeds arbitrary text to the video simulator's answers file (video_simulator.json in the
// player's folder). Nothing may crash; whatever reads must be within the bounds the simulator
// relies on.
#include "engine/services/simulator/RewardedAdSimulator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const auto settings = engine::RewardedAdSimulatorSettings::Parse(text, problems);
    if (!settings) return 0;
    if (settings->answerDelayFrames < 1 || settings->answers.size() > 1000) std::abort();
    for (const auto answer : settings->answers)
        if (engine::ToName(answer).empty()) std::abort();
    return 0;
}
