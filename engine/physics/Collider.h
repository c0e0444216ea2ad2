#pragma once
// Colliders: the shapes scene objects bring to physics. Every enabled collider of an active
// object becomes one shape of a body. The body is found up the hierarchy: the nearest
// Rigidbody on the collider's object or a parent carries every collider below it as one
// compound body; colliders with no Rigidbody above them make a static body per object (moving
// such an object teleports it). A CharacterMover always carries its own body. The body uses the
// layer of the object that carries it.
//
// Owned by their object like any component. Shape fields may be changed at run time through the
// setters (or by content); the shape is rebuilt before the next physics step or query. Scale is
// read from the object when the shape is built.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class PhysicsStage;
class Rigidbody;
class FieldArchive;

class Collider : public Component {
public:
    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);
    const PhysicsMaterial& material() const { return m_material; }
    void SetMaterial(const PhysicsMaterial& material);
    // Centre of the shape in the object's local space.
    const Vec3& center() const { return m_center; }
    void SetCenter(const Vec3& center);

    // The body carrying this collider (none when it is static).
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    // Solver handles, valid once the stage has built the shape (before the next step or query).
    BodyId bodyId() const { return m_body; }
    ShapeId shapeId() const { return m_shape; }

    void VisitFields(FieldArchive& a) override;

    // The shape in the carrying body's frame is filled in by the stage; subclasses describe the
    // shape in their own object's frame, scale not yet applied.
    virtual void DescribeShape(ShapeDesc& desc) const = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Tells the stage this collider's shape must be rebuilt.
    void MarkShapeChanged();

private:
    friend class PhysicsStage;
    bool m_isTrigger = false;
    PhysicsMaterial m_material;
    Vec3 m_center{0.0f};
    // Stage bookkeeping.
    BodyId m_body;
    ShapeId m_shape;
    uint64_t m_shapeStamp = 0; // transform stamp the shape's local pose was computed at
    uint64_t m_bodyKey = 0;    // serial of the object carrying its body
    Handle m_attached;         // its Rigidbody, if any
    bool m_shapeChanged = true;
    bool m_registered = false;
};

// Box of full edge lengths `size` around `center`.
class BoxCollider : public Collider {
public:
    const Vec3& size() const { return m_size; }
    void SetSize(const Vec3& size);
    void VisitFields(FieldArchive& a) override;
    void DescribeShape(ShapeDesc& desc) const override;

private:
    Vec3 m_size{1.0f};
};

class SphereCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    void VisitFields(FieldArchive& a) override;
    void DescribeShape(ShapeDesc& desc) const override;

private:
    float m_radius = 0.5f;
};

// Capsule along a local axis (direction 0 = x, 1 = y, 2 = z); `height` is end to end, caps
// included.
class CapsuleCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);
    int direction() const { return m_direction; }
    void SetDirection(int axis);
    void VisitFields(FieldArchive& a) override;
    void DescribeShape(ShapeDesc& desc) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

// Static triangle mesh (ground, combined scenery). Only static bodies can carry one: under a
// Rigidbody it is left out with a warning. Never a trigger.
class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    // Three indices per triangle, into `vertices` (object space).
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    void VisitFields(FieldArchive& a) override;
    void DescribeShape(ShapeDesc& desc) const override;

private:
    std::vector<Vec3> m_vertices;
    std::vector<uint32_t> m_indices;
};

} // namespace engine
