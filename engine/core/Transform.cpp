/*
 * Keeps a tree of local poses and works out world values on demand. A setter stores local values
 * and calls PoseSet, which raises the version, tells the listener and marks the subtree dirty;
 * LocalToWorldMatrix later rebuilds the cached matrix, parents first, and clears the mark. World
 * setters convert into the parent's space and then take the same path.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Reached from the parent's PoseSet. It may stop at a dirty transform because reading a child's
// matrix cleans its parents first, so nothing clean ever sits below a dirty one.
void Transform::MarkDirty() {
    if (!dirty_) PoseSet();
}

void Transform::PoseSet() {
    const bool childrenDirty = dirty_; // children of a dirty transform are dirty already
    dirty_ = true;
    ++version_;
    // A listener that reads the matrix here clears dirty_ again; the children are still marked,
    // because childrenDirty was taken beforehand.
    if (listener_) listener_->TransformChanged(*this);
    if (!childrenDirty)
        for (Transform* c : children_) c->MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no turn and position
        // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

// Only unlinks: the local pose stays as it is and nothing is marked dirty, which is left to the
// caller.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return; // would make a cycle
    // The world pose has to be read before Detach, while the old parents still count.
    Vec3 pos = Position();
    Quat rot = Rotation();
    Vec3 scale = LossyScale();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPositionAndRotation(pos, rot);
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        // Undoes the parent's scale per axis: a world scale of 6 under a parent scale of 3 gives
        // 2. A parent axis of 0 gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) localScale_[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : 0.0f;
    }
    // Needed even if SetPositionAndRotation found nothing to change: the same local numbers mean
    // another world pose under a new parent, and the scale was written directly.
    PoseSet();
    gameObject().ParentChanged();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each pass cuts off the name before the next '/' and steps to the first child that has it:
// "Body/Wheel" looks for "Body", then goes on with "Wheel". An empty path gives this transform
// itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The size no longer counts this transform: of 3 siblings 2 are left, so index 3 becomes 2,
    // the last place. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->ChildCount());
}

// Starts at the transform itself, so each one counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Setting the pose it already has changes nothing, so nothing below it is marked: the minimap
// and the cars standing still set theirs every frame.
void Transform::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    PoseSet();
}

void Transform::SetLocalRotation(const Quat& q) {
    if (q == localRotation_) return; // normalising it again may move it by a rounding
    const Quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    PoseSet();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    PoseSet();
}

Vec3 Transform::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

Quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and leaves rotations out, so it is not exact for a turned child under an
// unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

namespace {

// The local position under `parent` that puts a transform at world p; under a parent scaled to
// nothing none does, and the transform keeps `current`.
Vec3 LocalPositionFor(const Transform* parent, const Vec3& p, const Vec3& current) {
    if (!parent) return p;
    const Vec3 local(glm::inverse(parent->LocalToWorldMatrix()) * Vec4(p, 1.0f));
    // One infinite or NaN axis makes the whole sum non-finite, so a single test covers all three.
    return std::isfinite(local.x + local.y + local.z) ? local : current;
}

} // namespace

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(LocalPositionFor(parent_, p, localPosition_)); }

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    const Vec3 position = parent_ ? LocalPositionFor(parent_, p, localPosition_) : p;
    const Quat rotation = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    // Position and rotation are compared and stored together, so that a move with a turn raises
    // the version and tells the listener once, not twice.
    if (position == localPosition_ && rotation == localRotation_) return;
    localPosition_ = position;
    localRotation_ = rotation;
    PoseSet();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - Position();
    // Within a millionth of a unit (1e-6 squared is 1e-12) there is no usable direction, and the
    // rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

void Transform::Rotate(const Vec3& e, Space relativeTo) {
    Quat q = EulerToQuat(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat q = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Translate(const Vec3& offset, Space relativeTo) {
    // TransformDirection leaves scale out, so an offset of length 1 moves one world unit however
    // the object is scaled.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(p, 1.0f));
}

// With w = 0 the translation drops out, while rotation and scale still apply.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorldMatrix() * Vec4(v, 0.0f)); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(v, 0.0f));
}

} // namespace engine
