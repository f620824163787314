#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform;

// Told when a transform's world pose may have changed: it or a parent moved, turned, was
// rescaled or re-parented. Reading the transform's world matrix re-arms the call; until then
// further changes are not told again.
class TransformListener {
public:
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformListener() = default;
};

// Position, rotation and scale of an object relative to its parent, and the tree of children.
// World values are derived from the parents; the world matrix is cached until something above
// or at this transform changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Hierarchy. Reparenting keeps the world pose unless worldPositionStays is false.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // Local pose.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    // World pose.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    // Turns +Z toward the target with the given up.
    void LookAt(const Vec3& target, const Vec3& up = kUp);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const Vec3& offset, Space relativeTo = Space::Self);

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    const Mat4& LocalToWorldMatrix() const;
    // Changes whenever the world pose may have changed (when the listener would be told), so a
    // reader can keep what it worked out from the pose until then.
    uint32_t Version() const { return version_; }
    Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    // One listener per transform (null: none); whoever sets it clears it before it goes away.
    TransformListener* Listener() const { return listener_; }
    void SetListener(TransformListener* listener) { listener_ = listener; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    // Its own pose was set: it is told again even if dirty already.
    void PoseSet();
    void Detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    uint32_t version_ = 1;
    TransformListener* listener_ = nullptr;
};

} // namespace engine
