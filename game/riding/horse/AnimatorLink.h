#pragma once
// AnimatorLink: where the horse meets the engine's animator and audio components. Finds the
// controller evaluator on an animated object, routes its clip events to the HorseAnimator and
// plays the rig's one-shot sounds. Free functions, no state.
namespace engine {
class AnimatorRuntime;
class GameObject;
} // namespace engine
class HorseAnimator;

namespace AnimatorLink {
// The evaluator of the animator on `object` or below it; null without one.
engine::AnimatorRuntime* RuntimeOn(engine::GameObject& object);
// Delivers the "FootHit" clip events of the animator of `horse`'s object to it.
void ListenForEvents(HorseAnimator& horse);
// Plays the audio source on `source` (if any) when sounds are on.
void PlaySound(engine::GameObject* source);
// Emits `count` particles from the particle effect on `effect` (if any).
void EmitParticles(engine::GameObject* effect, int count);
} // namespace AnimatorLink
