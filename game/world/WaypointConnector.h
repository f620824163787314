#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Transform;
}

// A junction: the road ends (waypoints carrying a WaypointConnectPoint) that meet here. All
// junctions are children of one object, the traffic manager's ConnectorParent.
class WaypointConnector : public engine::Component {
public:
    // Waypoints live as long as the scene, like the junctions.
    std::vector<engine::Transform*> ConnectPoint;
};
