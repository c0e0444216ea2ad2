#pragma once
// Registration of the parcours scene's components (scene flow, obstacles, course run). Called once
// from the game's setup; the scenario commands that ride a course are in game/scenario.
void RegisterRidingComponents();
