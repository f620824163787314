#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class LineRenderer;
class VehicleController;
class WheelCollider;

// Dark marks on the road under a wheel while its tyre slides (sideways, or locked or spinning
// along its way), laid as flat ribbons in world space. It sits on a child of the WheelCollider;
// the car's VehicleController switches marks off with laySkidMarks. The oldest mark gives way
// when all maxMarks are used. Only ground that faces up, under a wheel standing on it, takes marks
// (a car on its side drags its wheels along walls; a rolling car's wheels touch the road at a
// slant, their marks would float beside it). A wheel that moves farther than maxGap in one step
// (a car put elsewhere at speed) starts a new mark rather than a strip drawn across the gap.
class SkidMarks : public Component {
public:
    float sidewaysSlip = 0.2f; // radians of slip angle that start a mark
    float forwardSlip = 0.5f;  // slip ratio (either way) that starts a mark
    float minSpeed = 2.0f;     // m/s of the tyre over the ground
    float width = 0.22f;
    float spacing = 0.35f;     // metres between the points of a mark
    float maxGap = 3.0f;       // metres
    float minGroundUp = 0.7f;  // cosine of the steepest ground, and of the most a wheel may lean on it
    int maxPoints = 120;
    int maxMarks = 6;
    Vec4 color{0.06f, 0.06f, 0.06f, 0.75f};

    // The mark being laid, or null between marks.
    LineRenderer* CurrentMark() const;
    const std::vector<Ref<LineRenderer>>& Marks() const { return marks_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // The mark being laid goes on across a re-centring (its line moves by itself).
    void OnOriginShift(const Vec3& move) override { last_ += move; }

private:
    // Begins a mark at `from` (in a new line, or in the oldest one when all are used).
    void StartMark(const Vec3& from);

    Ref<WheelCollider> wheel_;
    Ref<VehicleController> car_;
    std::vector<Ref<LineRenderer>> marks_;
    int current_ = -1;  // index into marks_ while laying
    int oldest_ = 0;    // the mark that gives way once all are used
    Vec3 last_{0.0f};
};

} // namespace engine
