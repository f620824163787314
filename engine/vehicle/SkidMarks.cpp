/*
 * Decides on each physics step whether the wheel is sliding on ground that can take a mark, then
 * extends the current line, begins another or ends it by setting current_ to -1. The lines form a
 * ring: marks_ grows to maxMarks, after which oldest_ steps round it and lines are reused. last_
 * is the last point laid, and both the spacing and the gap are measured from it.
 */
#include "engine/vehicle/SkidMarks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/vehicle/VehicleController.h"

#include <cmath>

namespace engine {

void SkidMarks::Awake() {
    // The wheel is looked for on the direct parent only; without one, no marks are laid.
    Transform* parent = transform().Parent();
    wheel_ = parent ? parent->gameObject().GetComponent<WheelCollider>() : nullptr;
    car_ = GetComponentInParent<VehicleController>();
}

LineRenderer* SkidMarks::CurrentMark() const {
    return current_ >= 0 ? marks_[static_cast<size_t>(current_)].get() : nullptr;
}

void SkidMarks::StartMark(const Vec3& from) {
    if (maxMarks < 1) return;
    if (static_cast<int>(marks_.size()) < maxMarks) {
        // Marks stay where they were laid: they are objects of their own, flat on the road.
        GameObject* o = GameObject::Create(gameObject().Name() + " mark");
        o->transform().SetRotation(LookRotation(kUp, kForward));
        auto* line = o->AddComponent<LineRenderer>();
        line->alignment = LineAlignment::TransformZ;
        marks_.emplace_back(line);
        current_ = static_cast<int>(marks_.size()) - 1;
    } else {
        current_ = oldest_;
        oldest_ = (oldest_ + 1) % static_cast<int>(marks_.size());
    }
    LineRenderer* line = marks_[static_cast<size_t>(current_)].get();
    if (!line) { // removed by someone else: lay no more
        current_ = -1;
        return;
    }
    line->startWidth = line->endWidth = width;
    line->startColor = line->endColor = color;
    // Cuts a reused line down to a single point, which removes its old strip from the road.
    line->SetPositionCount(1);
    line->SetPosition(0, from);
    last_ = from;
}

void SkidMarks::FixedUpdate() {
    WheelHit hit;
    bool lay = wheel_ && (!car_ || car_->laySkidMarks) && wheel_->GetGroundHit(hit);
    if (lay) {
        RigidBody* body = wheel_->AttachedRigidbody();
        float speed = body ? glm::length(ProjectOnPlane(body->GetPointVelocity(hit.point), hit.normal)) : 0.0f;
        // Two separate tests: the ground must face up in the world, and the wheel's own up axis
        // must agree with the ground's normal.
        bool standing = hit.normal.y >= minGroundUp && glm::dot(hit.normal, wheel_->transform().Up()) >= minGroundUp;
        lay = standing && speed > minSpeed &&
              (std::fabs(hit.sidewaysSlip) > sidewaysSlip || std::fabs(hit.forwardSlip) > forwardSlip);
    }
    if (!lay) {
        current_ = -1;
        return;
    }
    Vec3 point = hit.point + hit.normal * 0.015f; // just above the road
    const Vec3 step = point - last_;
    LineRenderer* line = CurrentMark();
    // A line that has reached maxPoints also ends here, and the slide carries on in a new mark
    // from this point.
    if (!line || line->PositionCount() >= maxPoints || glm::length(step) > maxGap) {
        StartMark(point);
        return;
    }
    // last_ is left alone on short steps so that they add up: at 0.1 m a step and 0.35 spacing,
    // every fourth step lays a point.
    if (glm::length(step) < spacing) return;
    int n = line->PositionCount();
    line->SetPositionCount(n + 1);
    line->SetPosition(n, point);
    last_ = point;
}

void SkidMarks::OnDestroy() {
    // The marks are not children of this object, so they have to be destroyed explicitly. Those
    // already gone read null and are passed over.
    for (auto& mark : marks_)
        if (mark) Destroy(&mark->gameObject());
    marks_.clear();
}

} // namespace engine
