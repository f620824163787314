#pragma once
#include "game/world/CityData.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

// Waypoint orientation: a waypoint's forward axis is the horizontal direction of its road at that
// point, towards increasing indices (the chord through its neighbours); its right axis is the side
// on which traffic in the forward direction drives.
glm::vec3 WaypointForward(const std::vector<glm::vec3>& waypoints, std::size_t index);
glm::vec3 RightOf(const glm::vec3& forward);
float YawOf(const glm::vec3& direction);   // degrees in [0, 360)

// Lane geometry of traffic: lane 0 is the inner lane, 1 the outer.
float LineOffset(int currentLine);
float MoreDistanceToCenterValue(float moreDistanceToCenter, int currentLine);

// The steering point beside waypoint `index` for a car in `currentLine`, driving towards
// decreasing indices when `oppositeWay`. Lane values come from the road's index-0 connect point.
glm::vec3 LanePoint(const RoadData& road, std::size_t index, int currentLine, bool oppositeWay);

// Lanes traffic uses on a road: both when it has two lanes per direction, lane 0 otherwise.
int LaneCount(const RoadData& road);
