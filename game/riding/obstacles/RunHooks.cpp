#include "game/riding/obstacles/RunHooks.h"

void RunHooks::ReportObstaclePieceError() {
    ++s_faults;
    if (obstaclePieceError) obstaclePieceError();
}

bool RunHooks::SoundsEnabled() {
    return soundsEnabled ? soundsEnabled() : true;
}

void RunHooks::PlaySound(std::string_view clip, const engine::GameObject& at) {
    // Bounded: a long ride with falling bars must not grow this without end.
    if (s_sounds.size() < 4096) s_sounds.emplace_back(clip);
    if (playSound) playSound(clip, at);
}

void RunHooks::ResetCounters() {
    s_faults = 0;
    s_sounds.clear();
}
