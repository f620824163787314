#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WaypointConnector;

// One end of a road, on its first waypoint (always) or its last (when that end meets a
// junction). Lane values are read only from a road's first waypoint.
class WaypointConnectPoint : public engine::Component {
public:
    engine::Ref<WaypointConnector> WaysConnector;
    bool FirstWaypoint = false;
    bool TwoLineWay = true;
    float MoreDistanceToCenter = 0.0f; // metres
};
