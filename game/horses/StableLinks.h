#pragma once
// StableLinks: every way the stable reaches a part of the game built around it (sounds and
// loops by id, the in-game bar's reduced mode, the course manager's test area, the course list's
// custom mode, the test-group events, the analytics events), all through the base: the world's
// services and the course list's flags. Kept in one place so the stable's own classes never name
// those parts. Stateless; each call does nothing when the part is absent.
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace StableLinks {

// Main-scene buttons the test-group events name.
enum class MainSceneButton { nothing = 0, care = 1, challenge = 2, editor = 3, store = 4 };

void PlaySound(engine::World& world, std::string_view soundId);
void PlayLoop(engine::World& world, std::string_view loopId, bool fade);
void StopLoop(engine::World& world, std::string_view loopId, bool fade);
// A one-shot is playing while its length has not run out; without a player nothing plays.
bool IsSoundPlaying(engine::World& world, std::string_view soundId);

void SetHudReducedMode(engine::World& world, bool reduced);
void SwitchTestAreaOff(engine::World& world);
void SetCourseCustomMode(bool editor);
void GroupEvent(std::string_view event, MainSceneButton button = MainSceneButton::nothing);
void GroupEvent(std::string_view event, std::string_view param, std::string_view value);
void TrackEvent(engine::World& world, std::string_view event);

} // namespace StableLinks
