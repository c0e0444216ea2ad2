/*
 * Enters both component types in the shared ComponentRegistry, so content that names them needs
 * this call to come first.
 */
#include "engine/animation/AnimationSetup.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Animator>("Animator");
    r.Register<ClipPlayer>("ClipPlayer");
}

} // namespace engine
