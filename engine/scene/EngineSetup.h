#pragma once
// What every world of the game gets from the engine: its component names (once per process) and
// its facilities' frame stages (physics with the packaged layer matrix, animation).
namespace engine {

class World;

void RegisterEngineComponents();
void InstallEngineStages(World& world);

} // namespace engine
