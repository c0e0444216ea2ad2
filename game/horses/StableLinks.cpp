/*
 * Passes each request on to a service looked up in the given world at the time of the call, so no
 * service pointer is kept here. The exceptions need no service: the custom mode is a shared flag,
 * group events go to the log, and the sound query has a fixed answer.
 */
#include "game/horses/StableLinks.h"

#include "engine/core/Log.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IMusicPlayer.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/core/services/IScreens.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/session/scene/CourseSelectionFlags.h"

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

void SetHudReducedMode(engine::World& world, bool reduced) {
    GameServices::Get<IIngameBar>(world).SetReducedMode(reduced);
}

void SwitchTestAreaOff(engine::World& world) {
    GameServices::Get<IObstacleCourse>(world).SwitchTestAreaOff();
}

// Takes no world because the flag is shared by the whole program; it keeps its value until the
// next write.
void SetCourseCustomMode(bool editor) {
    CourseSelectionFlags::customMode = editor;
}

// The button is accepted but does not appear in the log line.
void GroupEvent(std::string_view event, MainSceneButton /*button*/) {
    engine::Log::Info("TestGroupLogic: " + std::string(event));
}

// Event "a" with param "b" and value "c" logs "TestGroupLogic: a b=c".
void GroupEvent(std::string_view event, std::string_view param, std::string_view value) {
    engine::Log::Info("TestGroupLogic: " + std::string(event) + " " + std::string(param) + "=" +
                      std::string(value));
}

void TrackEvent(engine::World& world, std::string_view event) {
    GameServices::Get<IEventTracker>(world).OnEvent(std::string(event), {});
}

} // namespace StableLinks
