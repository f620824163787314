/*
 * Builds the road network's scene objects in three passes whose order matters. Junctions come
 * first, because connect points refer to them; roads and waypoints follow, recording each end that
 * has a connect point; last, the junctions collect those recorded ends.
 */
#include "game/world/RoadNetworkBuilder.h"

#include "engine/core/GameObject.h"
#include "game/world/RoadGeometry.h"
#include "game/world/WaypointConnectPoint.h"
#include "game/world/WaypointConnector.h"

#include <map>
#include <string>

RoadNetworkObjects BuildRoadNetwork(const CityData& city, engine::Transform* parent) {
    using engine::GameObject;
    RoadNetworkObjects out;
    out.roads = GameObject::Create("Roads", parent);
    out.junctions = GameObject::Create("Junctions", parent);

    std::map<std::string, WaypointConnector*> junctions;
    for (const JunctionData& data : city.junctions) {
        GameObject* junction = GameObject::Create(data.name, &out.junctions->transform());
        junction->transform().SetPosition(data.position);
        junctions[data.name] = junction->AddComponent<WaypointConnector>();
    }

    // Road ends by (road, end), for the junctions' lists.
    std::map<std::pair<std::string, RoadEnd>, engine::Transform*> ends;
    for (const RoadData& road : city.roads) {
        GameObject* roadObject = GameObject::Create(road.name, &out.roads->transform());
        const std::size_t n = road.waypoints.size();
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* waypoint = GameObject::Create("Waypoint " + std::to_string(i), &roadObject->transform());
            waypoint->SetTag(kWaypointTag);
            waypoint->transform().SetPosition(road.waypoints[i]);
            // Only yaw is set, so a waypoint on a slope still stands upright.
            waypoint->transform().SetEulerAngles({0.0f, YawOf(WaypointForward(road.waypoints, i)), 0.0f});
            const bool first = i == 0, last = i + 1 == n;
            // Inner waypoints get no connect point. On a road with a single waypoint, that
            // waypoint counts as the first end and road.last is not used.
            const auto& end = first ? road.first : last ? road.last : std::nullopt;
            if (!end) continue;
            auto* point = waypoint->AddComponent<WaypointConnectPoint>();
            const auto found = junctions.find(end->junction);
            point->WaysConnector = found == junctions.end() ? nullptr : found->second;
            point->FirstWaypoint = first;
            point->TwoLineWay = end->twoLineWay;
            point->MoreDistanceToCenter = end->moreDistanceToCenter;
            // Only ends with a connect point are recorded, so the junction pass can find no
            // others.
            ends[{road.name, first ? RoadEnd::First : RoadEnd::Last}] = &waypoint->transform();
        }
    }
    for (const JunctionData& data : city.junctions)
        for (const RoadEndRef& ref : data.connectPoints) {
            // An unrecorded end is skipped without leaving a gap, and the rest keep the data's
            // order. The junction lookup succeeds because the first pass made an entry for every
            // name.
            const auto found = ends.find({ref.road, ref.end});
            if (found != ends.end()) junctions[data.name]->ConnectPoint.push_back(found->second);
        }
    return out;
}
