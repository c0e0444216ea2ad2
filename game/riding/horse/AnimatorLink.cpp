#include "game/riding/horse/AnimatorLink.h"

#include "engine/core/GameObject.h"
#include "game/riding/horse/HorseAnimator.h"

namespace AnimatorLink {

engine::AnimatorRuntime* RuntimeOn(engine::GameObject&) {
    return nullptr;
}

void ListenForEvents(HorseAnimator&) {}

void PlaySound(engine::GameObject*) {}

void EmitParticles(engine::GameObject*, int) {}

} // namespace AnimatorLink
