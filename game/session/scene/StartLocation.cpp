/*
 * Removes the component from its object as soon as it starts.
 */
#include "game/session/scene/StartLocation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void StartLocation::OnStarted() {
    world().Destroy(*this);
}
