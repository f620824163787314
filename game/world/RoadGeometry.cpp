/*
 * Derives directions, headings and lane positions from a road's centre line. LanePoint combines
 * the rest: the forward axis at a waypoint gives the right axis, and the lane's offset is measured
 * along it.
 */
#include "game/world/RoadGeometry.h"

#include <glm/geometric.hpp>

#include <cmath>

glm::vec3 WaypointForward(const std::vector<glm::vec3>& waypoints, std::size_t index) {
    const std::size_t n = waypoints.size();
    if (n < 2) return {0.0f, 0.0f, 1.0f};
    // Clamping makes an end waypoint use its single segment.
    const std::size_t a = index == 0 ? 0 : index - 1;
    const std::size_t b = index + 1 >= n ? n - 1 : index + 1;
    glm::vec3 d = waypoints[b] - waypoints[a];
    d.y = 0.0f;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 RightOf(const glm::vec3& forward) { return {forward.z, 0.0f, -forward.x}; }

float YawOf(const glm::vec3& direction) {
    float yaw = std::atan2(direction.x, direction.z) * 57.29577951308232f;
    if (yaw < 0.0f) yaw += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (yaw >= 360.0f) yaw -= 360.0f;
    return yaw;
}

float LineOffset(int currentLine) { return 4.0f * static_cast<float>(currentLine) + 2.6f; }

float MoreDistanceToCenterValue(float moreDistanceToCenter, int currentLine) {
    return moreDistanceToCenter + moreDistanceToCenter * 0.25f * static_cast<float>(currentLine);
}

// The index must be valid. Lane 1 with a connect point value of 2 lies 6.6 + 2.5 = 9.1 from the
// centre line.
glm::vec3 LanePoint(const RoadData& road, std::size_t index, int currentLine, bool oppositeWay) {
    const float m = road.first ? road.first->moreDistanceToCenter : 0.0f;
    glm::vec3 right = RightOf(WaypointForward(road.waypoints, index));
    if (oppositeWay) right = -right;
    return road.waypoints[index] + right * (LineOffset(currentLine) + MoreDistanceToCenterValue(m, currentLine));
}

int LaneCount(const RoadData& road) { return road.first && !road.first->twoLineWay ? 1 : 2; }
