/*
 * Keeps each object's local pose and child links, and derives world values by walking up the
 * parents. Pose setters end in Touch, whose fresh stamp outdates the cached matrices below without
 * visiting any child. Moves, reparenting and reordering of widgets also take a UI stamp from the
 * world and write it up to the root. SetParent joins these parts: it reads the world pose, relinks
 * parent, children and scene, then restores the pose if asked and tells the world whether the
 * object was active before.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// One counter serves all transforms so that stamps compare along a chain. With a parent at 8 and a
// child at 5, the child's next move gets 9 and raises the maximum; a counter of its own would give
// 6 and the move would go unseen.
uint64_t g_stampCounter = 0;
} // namespace

void Transform::Touch() {
    m_stamp = ++g_stampCounter;
}

uint64_t Transform::changeStamp() const {
    uint64_t s = m_stamp;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s = std::max(s, p->m_stamp);
    return s;
}

// Only this transform gets the self stamp, while the path to the root gets the other, so a walk
// down from the root can find the widget that changed.
void Transform::NoteLayoutChange() const {
    const uint64_t stamp = m_owner.m_world.NextUiChangeStamp();
    m_uiSelfStamp = stamp;
    for (const Transform* t = this; t; t = t->m_parent)
        t->m_uiStamp = stamp;
}

void Transform::NoteWidgetChange() const {
    if (m_widget) NoteLayoutChange();
}

void Transform::AttachChild(Transform* child, int index) {
    // Stamped from this side: the tree the child joins must see it, wherever the child's own
    // parent link points yet.
    if (child->m_widget) {
        NoteLayoutChange();
        // Gives the child the same stamp as its new parent, so a walk that follows raised stamps
        // down reaches it.
        child->m_uiStamp = m_uiStamp;
    }
    // A negative or too large index appends; SetParent passes -1 for this.
    if (index < 0 || index > static_cast<int>(m_children.size())) index = static_cast<int>(m_children.size());
    m_children.insert(m_children.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
    if (child->m_widget) NoteLayoutChange(); // the tree it leaves
    std::erase(m_children, child);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& go = m_owner;
    if (go.m_destroyed || parent == m_parent) return;
    // IsChildOf also answers true for the transform itself, so this refuses making an object its
    // own parent too.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: '" + parent->gameObject().name() + "' is below '" + go.name() +
                   "'; a parent cannot move below its own child");
        return;
    }
    const bool wasActive = go.activeInHierarchy();
    // Read before unlinking, because these values come from the old parent chain.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    if (m_parent) {
        m_parent->DetachChild(this);
    } else if (go.m_scene) {
        std::erase(go.m_scene->mutableRoots(), &go);
    }
    // With a null parent the object stays in its scene and becomes the last root.
    m_parent = parent;
    Scene* scene = go.m_scene;
    if (parent) {
        parent->AttachChild(this, -1);
        scene = parent->gameObject().m_scene;
    } else if (scene) {
        scene->mutableRoots().push_back(&go);
    }
    // Everything below follows its root into the scene.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->m_owner.m_scene = scene;
        for (Transform* c : t->m_children)
            stack.push_back(c);
    }

    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        const Vec3 parentScale = m_parent ? m_parent->lossyScale() : Vec3(1.0f);
        // Undoes the per-axis product in lossyScale: world scale 2 under a parent scale of 4 gives
        // local 0.5. On an axis where the parent's scale is 0, the world value is stored as it is.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                        safeDiv(worldScale.z, parentScale.z)};
    }
    // Needed even when the local pose is kept: a child stamped 9 moved from a parent stamped 3 to
    // one stamped 4 has maximum 9 both times, and would go on using the old parent's matrix.
    Touch();
    NoteWidgetChange();
    go.m_world.OnActivityChanged(go, wasActive);
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        const auto& sib = m_parent->m_children;
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    if (m_owner.m_scene) {
        const auto& roots = m_owner.m_scene->roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &m_owner) - roots.begin());
    }
    return 0;
}

// The index counts positions after this one has been taken out: moving A to 1 in A, B, C gives B,
// A, C. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    NoteWidgetChange();
    if (m_parent) {
        auto& sib = m_parent->m_children;
        std::erase(sib, this);
        index = std::clamp(index, 0, static_cast<int>(sib.size()));
        sib.insert(sib.begin() + index, this);
    } else if (m_owner.m_scene) {
        auto& roots = m_owner.m_scene->mutableRoots();
        std::erase(roots, &m_owner);
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, &m_owner);
    }
}

void Transform::SetAsLastSibling() {
    // Far above any real child count; the clamp in SetSiblingIndex brings it down to the end.
    SetSiblingIndex(1 << 30);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* c : m_children) {
        if (c->m_owner.name() != head) continue;
        if (rest.empty()) return c;
        // When the rest of the path is not below this child, later siblings of the same name are
        // tried: "a/b" finds b under a second "a" if the first has none.
        if (Transform* found = c->Find(rest)) return found;
    }
    return nullptr;
}

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    Touch();
    NoteWidgetChange();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalized so that repeated products of rotations do not drift away from unit length.
    m_localRotation = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    Touch();
}

Mat4 Transform::localToWorldMatrix() const {
    // Stamps only grow and any move above raises the chain's maximum, so an equal stamp means
    // nothing on the way to the root changed since the matrix was made.
    const uint64_t stamp = changeStamp();
    if (stamp == m_worldMatrixStamp) return m_worldMatrix;
    // Scales first, then rotates, then moves, in the same order as TransformPoint, so both give
    // the same point.
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    m_worldMatrix = m_parent ? m_parent->localToWorldMatrix() * local : local;
    m_worldMatrixStamp = stamp;
    return m_worldMatrix;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vec3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Touch();
    NoteWidgetChange();
}

Quat Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies per axis and ignores rotations, so it is only approximate when a rotated child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    const Vec3 local = m_localRotation * (m_localScale * p) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root down: in each space it removes the position, then the
// rotation, then the scale. An axis of scale 0 cannot be undone and answers 0: unrotated, with
// scale (2, 1, 0), an offset of (4, 3, 5) becomes (2, 3, 0).
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
    const Vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

// Applies scale and rotation but no position, as suits offsets rather than points.
Vec3 Transform::TransformVector(const Vec3& v) const {
    const Vec3 local = m_localRotation * (m_localScale * v);
    return m_parent ? m_parent->TransformVector(local) : local;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Too close to the target to give a direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat delta = QuatFromEuler(eulerDegrees);
    // The side of the product picks the axes: delta on the left turns about the world's, on the
    // right about the object's own.
    if (worldSpace)
        SetRotation(delta * rotation());
    else
        SetLocalRotation(m_localRotation * delta);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = AngleAxis(degrees, axis);
    // Turns the offset from the point, then the object by the same amount, so it keeps the same
    // side towards the point. Half a turn about Y through the origin takes (1, 0, 0) to (-1, 0,
    // 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

} // namespace engine
