/*
 * Measures a road by arc length on the ground plane, so that one station gives its point, its
 * height and a point beside it.
 */
#include "tools/citygen/RoadLine.h"

#include <glm/geometric.hpp>

#include <algorithm>

RoadLine::RoadLine(const RoadData& road) {
    for (const glm::vec3& w : road.waypoints) {
        if (!line.empty()) length += glm::length(glm::vec2(w.x, w.z) - line.back());
        line.push_back({w.x, w.z});
        heights.push_back(w.y);
        stations.push_back(length);
    }
}

float RoadLine::Height(float s) const {
    // Before the start the first height holds, past the end the last. Between stations 0 and 10
    // with heights 0 and 2, s = 5 gives 1; the span check keeps doubled waypoints from dividing by
    // zero.
    for (std::size_t i = 1; i < stations.size(); ++i) {
        if (s <= stations[i]) {
            const float span = stations[i] - stations[i - 1];
            const float t = span > 0.0f ? (s - stations[i - 1]) / span : 0.0f;
            return heights[i - 1] + (heights[i] - heights[i - 1]) * std::max(0.0f, t);
        }
    }
    return heights.empty() ? 0.0f : heights.back();
}

glm::vec2 RoadLine::Beside(float s, float lateral) const {
    glm::vec2 tangent;
    const glm::vec2 p = PointAt(line, s, &tangent);
    return p + Perpendicular(tangent) * lateral;
}
