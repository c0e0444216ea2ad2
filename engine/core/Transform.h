#pragma once
// Placement of a scene object and its place in the hierarchy. Part of every GameObject (not a
// separate component). World values are derived on demand from the parent chain; only the world
// matrix is kept, keyed by the change stamp, since every renderer asks for it every frame.
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_children.size(); }
    Transform* GetChild(size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& root();
    // True when this is `other` or below it.
    bool IsChildOf(const Transform& other) const;
    // Child path "a/b/c" below this one (names as they are; first match in child order).
    Transform* Find(std::string_view path) const;

    // Local pose.
    const Vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    const Vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return EulerFromQuat(m_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World pose.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
    // Turns by Euler degrees about the own axes (or the world axes).
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

    // Changes whenever this transform or one above it moved; lets facilities skip unmoved ones.
    uint64_t changeStamp() const;

    // A widget's transform (it has a RectTransform): its moves, reparenting and sibling order
    // count as UI changes (NoteLayoutChange), which the layout pass skips on when nothing changed.
    bool isWidget() const { return m_widget; }
    void MarkAsWidget() { m_widget = true; }
    // The world's UI change stamp of the last change the layout pass reads at or below this
    // transform: a root canvas whose stamp is what its last pass saw has nothing to lay out, so
    // one changed widget lays out its own canvas and no other.
    uint64_t uiChangeStamp() const { return m_uiStamp; }
    // The stamp of the last such change at this transform itself (not below it): the layout pass
    // follows the raised stamps down to the widgets that changed and lays out only what they feed.
    uint64_t uiSelfChangeStamp() const { return m_uiSelfStamp; }
    // Notes such a change here: takes a fresh world stamp and writes it up to the root.
    void NoteLayoutChange() const;

private:
    friend class GameObject;
    friend class World;
    void Touch();
    void NoteWidgetChange() const;
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation = QuatIdentity();
    Vec3 m_localScale{1.0f};
    uint64_t m_stamp = 0;
    mutable uint64_t m_uiStamp = 0;
    mutable uint64_t m_uiSelfStamp = 0;
    bool m_widget = false;
    mutable uint64_t m_worldMatrixStamp = UINT64_MAX; // none yet
    mutable Mat4 m_worldMatrix{1.0f};
};

} // namespace engine
