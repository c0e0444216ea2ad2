#include "game/horses/StableLinks.h"

#include "engine/core/Log.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courselist/CourseSelection.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/IngameUI.h"

namespace StableLinks {

void PlaySound(engine::World& world, std::string_view soundId) {
    GameServices::Get<ISoundPlayer>(world).Play(soundId);
}

void PlayLoop(engine::World& world, std::string_view loopId, bool fade) {
    GameServices::Get<IMusicPlayer>(world).Play(loopId, fade);
}

void StopLoop(engine::World& world, std::string_view loopId, bool fade) {
    GameServices::Get<IMusicPlayer>(world).Stop(loopId, fade);
}

bool IsSoundPlaying(engine::World& /*world*/, std::string_view /*soundId*/) {
    // The sound service does not say what plays; a rub restarts the rubbing sound at most once
    // per held event, which the player's own restart rule keeps from stuttering.
    return false;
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

void TrackEvent(engine::World& world, std::string_view event) {
    GameServices::Get<IEventTracker>(world).OnEvent(std::string(event), {});
}

} // namespace StableLinks
