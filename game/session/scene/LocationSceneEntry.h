#pragma once
// Scripted runs enter a location the way the game does: after the start scene has handed over
// to the main scene (a player's start loads it by itself a few frames after `launch`, and a
// location loaded before that would be replaced by it), then by loading the location's scene
// when another one is active.
#include <string>

namespace engine {
class ScenarioRunner;
class ScenarioHost;
} // namespace engine

// True once the location's scene runs with its scene logic; otherwise fails the script.
bool EnterLocationScene(engine::ScenarioRunner& r, engine::ScenarioHost& host, const std::string& id);
