#pragma once
// Names the animation components for content files and template copies: "Animator",
// "ClipPlayer".
namespace engine {

void RegisterAnimationComponents();

} // namespace engine
