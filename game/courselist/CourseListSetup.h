#pragma once
// The course list's registration with the game: its components, the start into a location and
// its scenario commands. Called once each from game/GameSetup.cpp.
namespace engine {
class ScenarioHost;
class ScenarioRunner;
} // namespace engine

void RegisterCourseListComponents();
void RegisterCourseListScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
