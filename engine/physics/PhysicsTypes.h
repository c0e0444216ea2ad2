#pragma once
// Plain data the physics server takes and hands out: body and shape descriptions, events, query
// hits. Everything here is engine-only (no solver types), so colliders and game code can hold
// copies freely; ids stay comparable after the object they name is gone.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// Opaque handle of a body. Values are handed out in creation order and never reused, so they
// double as the stable id that orders events and query hits. 0 is "none".
struct BodyId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const BodyId&) const = default;
};

// Opaque handle of one shape of a body; same rules as BodyId (own counter, never reused).
struct ShapeId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const ShapeId&) const = default;
};

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

enum class BodyType {
    Static,    // never moves by itself; may be re-posed (teleported) by the caller
    Kinematic, // posed by the caller before each step; pushes dynamic bodies, is never pushed
    Dynamic,   // moved by the solver
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

struct PhysicsMaterial {
    float friction = 0.6f;
    float bounce = 0.0f;
};

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    // Pose relative to the body (the box's centre lives here too).
    Vec3 center{0.0f};
    Quat rotation = QuatIdentity();
    Vec3 size{1.0f};     // box: full edge lengths
    float radius = 0.5f; // sphere and capsule
    float height = 2.0f; // capsule: end to end, caps included (at least 2 * radius)
    int axis = 1;        // capsule: 0 = x, 1 = y, 2 = z
    // Static triangle mesh (static bodies only): positions and three indices per triangle.
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    bool isTrigger = false;
    bool enabled = true;
    PhysicsMaterial material;
    uint64_t userTag = 0; // lets the owner find the collider a shape stands for
};

struct BodyDesc {
    BodyType type = BodyType::Static;
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    uint64_t userTag = 0; // lets the owner find its object
    int layer = 0;        // 0..31
    float mass = 1.0f;    // dynamic bodies (also kept for a later switch from kinematic)
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true; // dynamic bodies
    std::vector<ShapeDesc> shapes;
};

enum class ForceMode { Force, Impulse };

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};       // points from side b towards side a (the way a is pushed out)
    float separation = 0.0f; // negative when penetrating
};

enum class PhysicsEventType { ContactStarted, ContactEnded, TriggerEntered, TriggerExited };

// One side of an event, copied when the event was made, so it stays readable after the body
// is destroyed; ask PhysicsWorld::IsAlive before acting on it.
struct PhysicsEventSide {
    BodyId body;
    ShapeId shape;
    uint64_t bodyTag = 0;
    uint64_t shapeTag = 0;
    int layer = 0;
    BodyType bodyType = BodyType::Static;
    bool isTrigger = false;
};

struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::ContactStarted;
    PhysicsEventSide a; // the side with the lower shape id
    PhysicsEventSide b;
    std::vector<ContactPoint> points; // ContactStarted only
};

struct RayHit {
    BodyId body;
    ShapeId shape;
    uint64_t bodyTag = 0;
    uint64_t shapeTag = 0;
    int layer = 0;
    bool isTrigger = false;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

struct MoverHit {
    BodyId body;
    ShapeId shape;
    uint64_t bodyTag = 0;
    uint64_t shapeTag = 0;
    int layer = 0;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};        // surface normal at the hit, towards the mover
    Vec3 moveDirection{0.0f}; // unit direction of the sweep that hit
};

struct MoveResult {
    Vec3 moved{0.0f};    // displacement actually applied
    Vec3 velocity{0.0f}; // moved / step length
    bool grounded = false;
    std::vector<MoverHit> hits; // in the order they happened
};

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float stepLength = 0.02f;     // the fixed step the caller runs; mover velocity divides by it
    float moverSkinWidth = 0.01f; // gap the mover keeps from what it slides along
    int moverIterations = 3;
};

} // namespace engine
