/*
 * Registers the physics and animation components, and installs both stages in a world, physics
 * first.
 */
#include "engine/scene/EngineSetup.h"

#include "engine/animation/AnimationSetup.h"
#include "engine/animation/AnimationStage.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSetup.h"
#include "engine/physics/PhysicsStage.h"

namespace engine {

void RegisterEngineComponents() {
    // The static's initializer runs on the first call only, so repeated calls register nothing
    // twice.
    static const bool once = [] {
        RegisterPhysicsComponents();
        RegisterAnimationComponents();
        return true;
    }();
    (void)once;
}

void InstallEngineStages(World& world) {
    PhysicsStage::Install(world).LoadLayerMatrixFromResources();
    AnimationStage::Install(world);
}

} // namespace engine
