#include "game/riding/horse/AnimatorLink.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/services/GameServices.h"

namespace AnimatorLink {

engine::Animator* AnimatorOn(engine::GameObject& object) {
    return object.GetComponentInChildren<engine::Animator>(true);
}

engine::AnimatorRuntime* RuntimeOn(engine::GameObject& object) {
    engine::Animator* animator = AnimatorOn(object);
    return animator && animator->hasController() ? animator->runtime() : nullptr;
}

void PlaySound(engine::GameObject* source, std::string_view clip) {
    if (source) GameServices::PlayClip(source->world(), clip, *source);
}

// The engine has no particle component yet; the feet count what they would emit.
void EmitParticles(engine::GameObject*, int) {}

} // namespace AnimatorLink
