/*
 * Registering the ride commands here has an empty body and no effect.
 */
#include "game/riding/obstacles/ScriptedRider.h"
void RegisterRideCommands(engine::ScenarioRunner&, engine::ScenarioHost&) {}
