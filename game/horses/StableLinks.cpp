#include "game/horses/StableLinks.h"

#include "engine/core/Log.h"
#include "game/core/scene/SceneHooks.h"
#include "game/courses/CourseSelection.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/IngameUI.h"

namespace StableLinks {

void PlaySound(std::string_view soundId) {
    if (SceneHooks::playSound) SceneHooks::playSound(soundId);
}

void PlayLoop(std::string_view loopId, bool fade) {
    if (SceneHooks::playLoop) SceneHooks::playLoop(loopId, true, fade);
}

void StopLoop(std::string_view loopId, bool fade) {
    if (SceneHooks::playLoop) SceneHooks::playLoop(loopId, false, fade);
}

bool IsSoundPlaying(std::string_view /*soundId*/) {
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

void TrackEvent(std::string_view event) {
    engine::Log::Info("EventTracker: " + std::string(event));
}

} // namespace StableLinks
