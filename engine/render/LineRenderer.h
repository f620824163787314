#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveSet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class LineAlignment : uint8_t {
    View,       // the ribbon turns to face the camera
    TransformZ, // the ribbon lies across its object's +Z (a route drawn flat on the road)
};

struct LineVertex {
    Vec3 position;
    Vec4 color;
};

// A ribbon through a list of points, with a width and a colour from start to end.
class LineRenderer : public Component {
public:
    bool useWorldSpace = true; // false: points are in the object's local space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f};
    LineAlignment alignment = LineAlignment::View;

    int PositionCount() const { return int(points_.size()); }
    void SetPositionCount(int count) { points_.resize(size_t(std::max(count, 0))); }
    void SetPosition(int index, const Vec3& point);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points) { points_.assign(points.begin(), points.end()); }
    const std::vector<Vec3>& Positions() const { return points_; }

    // Appends the ribbon as seen from eye: two vertices per point and two triangles per segment.
    void BuildRibbon(const Vec3& eye, std::vector<LineVertex>& vertices, std::vector<uint32_t>& indices) const;

    static const std::vector<LineRenderer*>& AllLines() { return LiveSet<LineRenderer>::Items(); }
    void OnEnable() override { LiveSet<LineRenderer>::Insert(this, liveEntry_); }
    void OnDisable() override { LiveSet<LineRenderer>::Erase(liveEntry_); }
    // World-space points move with the re-centred world.
    void OnOriginShift(const Vec3& move) override {
        if (useWorldSpace)
            for (Vec3& p : points_) p += move;
    }

private:
    friend class LiveSet<LineRenderer>;
    LiveSet<LineRenderer>::Entry liveEntry_;
    std::vector<Vec3> points_;
};

} // namespace engine
