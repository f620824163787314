#pragma once
#include "game/world/CityData.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The road network as scene objects:
//   "Roads"     one child per road, named after it, whose children in order are its waypoints
//               ("Waypoint 0", "Waypoint 1", ...): tagged "Waypoint", on the centre line, facing
//               towards increasing indices; the ends carry WaypointConnectPoint.
//   "Junctions" (the traffic manager's ConnectorParent) one child per junction, named after it,
//               carrying WaypointConnector with its road ends in the data's order.
// The waypoints' trigger colliders are added by the scene builder once physics exists; the
// waypoint objects already carry the tag the traffic manager's zone looks for.
struct RoadNetworkObjects {
    engine::GameObject* roads = nullptr;
    engine::GameObject* junctions = nullptr;
};

// Builds from data the loader has already validated; a junction name that is not found leaves
// the connect point without a junction.
RoadNetworkObjects BuildRoadNetwork(const CityData& city, engine::Transform* parent = nullptr);

inline constexpr const char* kWaypointTag = "Waypoint";
