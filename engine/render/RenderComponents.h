#pragma once
// Registers the render components by name for content files: "Camera", "Light", "MeshFilter",
// "MeshRenderer", "LineRenderer", "ParticleSystem", "StaticBatchRoot", "RenderEnvironment". Safe to call more
// than once.
namespace engine {
void RegisterRenderComponents();
} // namespace engine
