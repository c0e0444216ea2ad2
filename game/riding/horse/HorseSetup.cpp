/*
 * Fills two registries that tie a name to a C++ type, one for components of the horse and riding
 * camera and one for animator state behaviours.
 */
#include "game/riding/horse/HorseSetup.h"

#include "engine/animation/StateBehaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/cameras/CamOptions.h"
#include "game/cameras/CameraAnimation.h"
#include "game/cameras/PlayerCamera.h"
#include "game/looks/HorseCoat.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/HorseAnimator.h"
#include "game/riding/horse/HorseFootEffects.h"
#include "game/riding/horse/HorseKeys.h"
#include "game/riding/horse/JumpStateBehavior.h"
#include "game/riding/horse/ObstacleLookAhead.h"
#include "game/riding/horse/PlayerCollisionBehaviour.h"
#include "game/riding/horse/PlayerController.h"

// The strings are the keys and are separate from the type names: renaming a class leaves its key
// alone, while editing a string changes what the type is found by.
void RegisterHorseComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Controller>("Controller");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<ObstacleLookAhead>("ObstacleLookAhead");
    registry.Register<HorseAnimator>("HorseAnimator");
    registry.Register<HorseFootEffects>("HorseFootEffects");
    registry.Register<HorseCoat>("HorseCoat");
    registry.Register<HorseKeys>("HorseKeys");
    registry.Register<PlayerCollisionBehaviour>("PlayerCollisionBehaviour");
    registry.Register<CameraOptions>("CameraOptions");
    registry.Register<PlayerCamera>("PlayerCamera");
    registry.Register<CameraAnimation>("CameraAnimation");
    // A state behaviour belongs to an animator state rather than a game object, hence the separate
    // registry; the key comes from the class's own constant.
    engine::StateBehaviourRegistry::Register<JumpStateBehavior>(JumpStateBehavior::kName);
}
