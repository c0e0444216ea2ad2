#pragma once
// The rewarded-video feature at start-up: its components, the desktop's video simulator and
// connectivity as the world's services, and the scenario command `video`.
namespace engine {
class World;
class ScenarioRunner;
class ScenarioHost;
} // namespace engine

void RegisterAdsComponents();
void InstallAdsServices(engine::World& world);
void RegisterAdsScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost& host);
