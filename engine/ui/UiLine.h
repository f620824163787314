#pragma once
#include "engine/ui/Graphic.h"

#include <span>
#include <vector>

namespace engine {

// A polyline drawn on a canvas through points in its own element's units (a route on a map): a
// band `width` units wide, each segment a quad that runs half the width past its ends so that
// the turns close.
class UiLine : public Graphic {
public:
    float width = 8.0f; // units

    void SetPoints(std::span<const Vec2> points) { points_.assign(points.begin(), points.end()); }
    const std::vector<Vec2>& Points() const { return points_; }

    void Draw(const GraphicDrawContext& ctx) override;

private:
    std::vector<Vec2> points_;
};

} // namespace engine
