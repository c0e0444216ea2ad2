/*
 * Both functions ignore their arguments, so calling them changes nothing.
 */
#include "game/riding/obstacles/PhysicsBodies.h"
void PhysicsBodies::SetAllKinematic(engine::GameObject&, bool) {}
void PhysicsBodies::PreparePiece(engine::GameObject&, bool) {}
