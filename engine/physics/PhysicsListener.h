#pragma once
// What the physics stage tells scene objects: contacts that started or ended, trigger volumes
// entered and left, and the hits of a character mover's Move. A component opts in by also
// deriving from IPhysicsListener; the stage calls it on the objects of both colliders of a pair
// (the collider's own object, and the object carrying its body when that is a different one),
// in the order the pairs were found (by the lower, then the higher shape id), components in
// their object's order. Only live (active and enabled) components are called. Handlers may add,
// remove, enable, disable, move or destroy anything; body changes take effect before the next
// step or query, and the rest of the step's events are still delivered where both colliders
// still exist.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class CharacterMover;
class Collider;
class GameObject;
class Rigidbody;

// A contact seen from one side. `contacts` normals point towards this side's collider (the way
// it is pushed out); `collider` and `rigidbody` are the other side's.
struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body, none when it is static
    std::vector<ContactPoint> contacts;
    // Velocity of the other body relative to this one at the step's end.
    Vec3 relativeVelocity{0.0f};

    GameObject* gameObject() const; // the other collider's object
};

// One hit of CharacterMover::Move, in the order the sweeps found them.
struct CharacterMoverHit {
    CharacterMover* mover = nullptr;
    Collider* collider = nullptr;   // what was hit
    Rigidbody* rigidbody = nullptr; // its body, none when static
    Vec3 point{0.0f};
    Vec3 normal{0.0f};        // surface normal at the hit, towards the mover
    Vec3 moveDirection{0.0f}; // unit direction of the sweep that hit
    float moveLength = 0.0f;  // length of the whole displacement asked for
};

class IPhysicsListener {
public:
    virtual ~IPhysicsListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Delivered to the mover's own object only, during the Move call.
    virtual void OnCharacterMoverHit(const CharacterMoverHit& /*hit*/) {}
};

} // namespace engine
