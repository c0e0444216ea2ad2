#pragma once
// Names the physics components for content files and template copies: "BoxCollider",
// "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody", "CharacterMover".
namespace engine {

void RegisterPhysicsComponents();

} // namespace engine
