#include "tools/citygen/SidewalkBuilder.h"

#include "tools/citygen/RoadLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinimumLength = 25.0f;

// True when the cross-section of the sidewalk at arc length s is clear of every asphalt.
bool Clear(const RoadLine& line, float s, float side, float inner, float width, const RoadSurface& surface) {
    glm::vec2 tangent;
    const glm::vec2 p = line.Point(s, &tangent);
    const glm::vec2 out = Perpendicular(tangent) * side;
    for (const float lateral : {inner + 0.2f, inner + width * 0.5f, inner + width - 0.2f})
        if (surface.Contains(p + out * lateral)) return false;
    return true;
}

} // namespace

void BuildSidewalks(CityData& city, const RoadSurface& surface, const CityParams& params) {
    const float width = params.sidewalkWidth;
    for (const RoadData& road : city.roads) {
        if (road.kind == RoadKind::Highway) continue;
        const RoadLine line(road);
        const float inner = road.width * 0.5f;
        for (const float side : {1.0f, -1.0f}) {
            float s0 = 1.0f, s1 = line.Length() - 1.0f;
            while (s0 < s1 && !Clear(line, s0, side, inner, width, surface)) s0 += 0.5f;
            while (s1 > s0 && !Clear(line, s1, side, inner, width, surface)) s1 -= 0.5f;
            s0 += 1.0f;
            s1 -= 1.0f;
            if (s1 - s0 < kMinimumLength) continue;

            SidewalkData walk;
            walk.name = road.name + (side > 0.0f ? " right" : " left");
            walk.road = road.name;
            walk.width = width;
            const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 10.0f)));
            for (int i = 0; i <= steps; ++i) {
                const float s = s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(steps);
                const glm::vec2 p = line.Beside(s, side * (inner + width * 0.5f));
                walk.path.push_back({p.x, line.Height(s) + kKerbHeight, p.y});
            }
            // Start points spread along the strip, walking alternately with and against the road.
            const int count = params.sidewalkPoints;
            for (int i = 0; i < count; ++i) {
                const float s = s0 + (s1 - s0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
                glm::vec2 tangent;
                line.Point(s, &tangent);
                const glm::vec2 p = line.Beside(s, side * (inner + width - 0.8f));
                const float yaw = YawDegrees(i % 2 ? -tangent : tangent);
                walk.points.push_back({{p.x, line.Height(s) + kKerbHeight, p.y}, yaw});
            }
            city.sidewalks.push_back(std::move(walk));
        }
    }
}
