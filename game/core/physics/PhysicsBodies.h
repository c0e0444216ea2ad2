#pragma once
// PhysicsBodies: the few things obstacles ask of physics bodies (hold every body of a template
// fixed, reset a loose piece), kept in one place so obstacle rules read without body plumbing.
namespace engine {
class GameObject;
}

class PhysicsBodies {
public:
    // Every physics body in the subtree kinematic (held where it is) or not.
    static void SetAllKinematic(engine::GameObject& root, bool kinematic);
    // A loose piece: a body if it has none, no motion, mass 1, drag 0.05 both ways, and held
    // fixed unless it may fall.
    static void PreparePiece(engine::GameObject& piece, bool kinematic);
};
