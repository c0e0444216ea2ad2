/*
 * Fills the shared component registry with a string name for each physics component class; content
 * refers to these strings, so renaming a class must leave its string unchanged.
 */
#include "engine/physics/PhysicsSetup.h"

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<Rigidbody>("Rigidbody");
    r.Register<CharacterMover>("CharacterMover");
}

} // namespace engine
