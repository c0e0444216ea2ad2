/*
 * Holds the settings of each collider shape and tells the physics stage when they change. Enabling
 * registers a collider and disabling removes it; setters only store the value and flag the shape,
 * so several changes in a row cost one rebuild at the stage's next Sync. That rebuild calls
 * DescribeShape, which replaces unusable sizes with defaults while the stored fields keep what was
 * set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldArchive.h"

#include <cmath>

namespace engine {

namespace {
PhysicsStage* StageFor(Component& c) {
    PhysicsStage* stage = PhysicsStage::Of(c.world());
    if (!stage) {
        // Shared by all colliders and worlds, so the warning appears once per run.
        static bool warned = false;
        if (!warned) Log::Warning("Physics: no physics stage in this world; colliders stay inert");
        warned = true;
    }
    return stage;
}

// Zero, negative, infinite and NaN values all give the fallback.
float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}
} // namespace

void Collider::SetTrigger(bool isTrigger) {
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    m_material = material;
    MarkShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    m_center = center;
    MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The stage fills m_attached when it builds the shape, so this is null before the first Sync
    // as well as for static colliders and movers.
    return static_cast<Rigidbody*>(Object::Resolve(m_attached));
}

int Collider::layer() const {
    return gameObject().layer();
}

void Collider::VisitFields(FieldArchive& a) {
    a("isTrigger", m_isTrigger);
    a("center", m_center);
    a("friction", m_material.friction);
    a("bounce", m_material.bounce);
    // Subclasses read their own fields after this call. That order works because marking only sets
    // flags and the shape is described later.
    if (a.reading()) MarkShapeChanged();
}

void Collider::OnEnabled() {
    if (PhysicsStage* stage = StageFor(*this)) stage->Register(*this);
}

void Collider::OnDisabled() {
    if (PhysicsStage* stage = PhysicsStage::Of(world())) stage->Unregister(*this);
}

void Collider::MarkShapeChanged() {
    m_shapeChanged = true;
    // An unregistered collider needs only its own flag, since Register marks the structure dirty
    // itself.
    if (m_registered)
        if (PhysicsStage* stage = PhysicsStage::Of(world())) stage->MarkStructureChanged();
}

// ---- shapes ---------------------------------------------------------------------------------

void BoxCollider::SetSize(const Vec3& size) {
    m_size = size;
    MarkShapeChanged();
}
void BoxCollider::VisitFields(FieldArchive& a) {
    Collider::VisitFields(a);
    a("size", m_size);
}
void BoxCollider::DescribeShape(ShapeDesc& desc) const {
    desc.kind = ShapeKind::Box;
    // A negative edge counts by its length: (-1, 2, 1) becomes (1, 2, 1).
    desc.size = glm::abs(m_size);
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}
void SphereCollider::VisitFields(FieldArchive& a) {
    Collider::VisitFields(a);
    a("radius", m_radius);
}
void SphereCollider::DescribeShape(ShapeDesc& desc) const {
    desc.kind = ShapeKind::Sphere;
    desc.radius = Positive(m_radius, 0.5f);
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    MarkShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    m_direction = axis;
    MarkShapeChanged();
}
void CapsuleCollider::VisitFields(FieldArchive& a) {
    Collider::VisitFields(a);
    a("radius", m_radius);
    a("height", m_height);
    a("direction", m_direction);
}
void CapsuleCollider::DescribeShape(ShapeDesc& desc) const {
    desc.kind = ShapeKind::Capsule;
    desc.radius = Positive(m_radius, 0.5f);
    desc.height = std::max(Positive(m_height, 2.0f), 2.0f * desc.radius);
    // Any other axis falls back to y, because DescribeInBody uses this value to index a scale
    // vector.
    desc.axis = m_direction >= 0 && m_direction <= 2 ? m_direction : 1;
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    MarkShapeChanged();
}
void MeshCollider::VisitFields(FieldArchive& a) {
    Collider::VisitFields(a);
    a("vertices", m_vertices);
    a("indices", m_indices);
}
void MeshCollider::DescribeShape(ShapeDesc& desc) const {
    desc.kind = ShapeKind::Mesh;
    // This is a copy, so the stage can scale the vertices without touching the stored mesh.
    desc.vertices = m_vertices;
    desc.indices = m_indices;
}

} // namespace engine
