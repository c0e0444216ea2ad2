#pragma once
// AnimatorLink: where the ridden horse meets the engine's animator component and the game's
// sound hook. Finds the controller evaluator on an animated object and plays the rig's one-shot
// sounds. Free functions, no state.
#include <string_view>

namespace engine {
class Animator;
class AnimatorRuntime;
class GameObject;
} // namespace engine

namespace AnimatorLink {
// The animator on `object` or below it; null without one.
engine::Animator* AnimatorOn(engine::GameObject& object);
// Its evaluator; null without an animator or controller.
engine::AnimatorRuntime* RuntimeOn(engine::GameObject& object);
// Plays `clip` at `source` (if any) when the player has sounds on.
void PlaySound(engine::GameObject* source, std::string_view clip);
// Emits `count` particles from the particle effect on `effect` (if any).
void EmitParticles(engine::GameObject* effect, int count);
} // namespace AnimatorLink
