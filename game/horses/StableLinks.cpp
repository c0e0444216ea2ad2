#include "game/horses/StableLinks.h"

#include "engine/core/Log.h"
#include "game/core/start/TestGroupLogic.h"
#include "game/courses/CourseSelection.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/IngameUI.h"
#include "game/services/audio/MusicPlayer.h"
#include "game/services/audio/SoundPlayer.h"

namespace StableLinks {

void PlaySound(std::string_view soundId) {
    if (auto id = engine::ParseEnum<SoundID>(soundId))
        SoundPlayer::PlayStatic(*id);
    else
        engine::Log::Error("StableLinks: unknown sound " + std::string(soundId));
}

void PlayLoop(std::string_view loopId, bool fade) {
    if (auto id = engine::ParseEnum<LoopSoundID>(loopId))
        MusicPlayer::Play(*id, fade);
    else
        engine::Log::Error("StableLinks: unknown loop " + std::string(loopId));
}

void StopLoop(std::string_view loopId, bool fade) {
    if (auto id = engine::ParseEnum<LoopSoundID>(loopId)) MusicPlayer::Stop(*id, fade);
}

bool IsSoundPlaying(std::string_view soundId) {
    auto id = engine::ParseEnum<SoundID>(soundId);
    return id && SoundPlayer::instance() && SoundPlayer::instance()->IsPlaying(*id);
}

void SetHudReducedMode(bool reduced) {
    if (IngameUI::instance) IngameUI::instance->SetReducedMode(reduced);
}

void SwitchTestAreaOff() {
    if (ObstacleCourseManager::instance)
        ObstacleCourseManager::instance->SetTestAreaType(TestAreaType::undef);
}

void SetCourseCustomMode(bool editor) {
    CourseSelection::customMode = editor;
}

void GroupEvent(std::string_view event, MainSceneButton /*button*/) {
    engine::Log::Info("TestGroupLogic: " + std::string(event));
}

void GroupEvent(std::string_view event, std::string_view param, std::string_view value) {
    engine::Log::Info("TestGroupLogic: " + std::string(event) + " " + std::string(param) + "=" +
                      std::string(value));
}

void TrackEvent(std::string_view event) {
    engine::Log::Info("EventTracker: " + std::string(event));
}

} // namespace StableLinks
