/*
 * Places the invisible points and trigger zones of the city as named, tagged or layered objects.
 * AddMarkers looks up the road beside each sidewalk by name and hands both to the sidewalk
 * builder, which derives one trigger box per path stretch from the strip and the road's centre
 * line. Garage, spawn, destination and mission points are plain posed objects. AddWaypointTriggers
 * works separately on a road network whose objects must already exist.
 */
#include "game/scene/CityMarkers.h"

#include "game/scene/CityTraffic.h"
#include "game/world/RoadGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

using namespace engine;

namespace {

constexpr float kZoneHeight = 4.0f;
const Vec3 kWaypointTrigger{3.0f, 3.0f, 3.0f};

GameObject* Marker(const std::string& name, const Pose& pose, Transform& parent) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().SetPositionAndRotation(pose.position, AngleAxis(pose.yaw, kUp));
    return o;
}

// The point of the road's centre line nearest to p (on the ground plane).
Vec3 NearestOnRoad(const RoadData& road, const Vec3& p) {
    // Projects p onto each segment and keeps the closest result, at p's own height. For a segment
    // from (0,0) to (10,0) and p at (4,3), t is 40 / 100 = 0.4, the point is (4,0) and the
    // distance 3. A road with fewer than two waypoints returns p itself.
    float best = std::numeric_limits<float>::max();
    Vec3 nearest = p;
    const auto& w = road.waypoints;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const Vec2 a(w[i].x, w[i].z), d = Vec2(w[i + 1].x, w[i + 1].z) - a, q(p.x, p.z);
        // Clamping keeps the point between the segment's ends; a segment of zero length uses its
        // start instead of dividing by zero.
        const float t = glm::dot(d, d) > 0.0f ? std::clamp(glm::dot(q - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
        const Vec2 c = a + d * t;
        const float distance = glm::length(q - c);
        if (distance < best) {
            best = distance;
            nearest = Vec3(c.x, p.y, c.y);
        }
    }
    return nearest;
}

// Needs a path that is not empty, which AddMarkers ensures; a null road limits the zone to the
// strip itself.
void AddSidewalk(const SidewalkData& walk, const RoadData* road, Transform& parent) {
    const auto& path = walk.path;
    GameObject* o = GameObject::Create(walk.name, &parent);
    o->SetTag("Sidewalk");
    o->SetLayer(kSidewalkLayer);
    // At the strip's own height: the sea rule may put a car back at this origin.
    const Vec3 origin = path.front();
    Vec3 chord = path.back() - path.front();
    chord.y = 0.0f;
    // A path that ends where it began has no chord, so it takes the forward direction.
    const Quat turn = AngleAxis(YawOf(glm::length(chord) > 0.0f ? chord : kForward), kUp);
    o->transform().SetPositionAndRotation(origin, turn);
    const Quat toLocal = glm::inverse(turn);
    for (std::size_t i = 0; i < walk.points.size(); ++i)
        Marker("Point " + std::to_string(i), walk.points[i], o->transform());

    // One box per stretch, square to the sidewalk's chord, around the strip and the road half.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3 a = path[i], b = path[i + 1];
        const Vec3 mid = (a + b) * 0.5f;
        Vec3 across = RightOf(SafeNormalize(Vec3(b.x - a.x, 0.0f, b.z - a.z)));
        float reach = walk.width * 0.5f;
        if (road) {
            const Vec3 toRoad = NearestOnRoad(*road, mid) - mid;
            reach = std::max(reach, glm::length(Vec3(toRoad.x, 0.0f, toRoad.z)));
            // Makes across point to the road, so that the positive reach below extends towards the
            // centre line and the negative half width away from it.
            if (glm::dot(toRoad, across) < 0.0f) across = -across;
        }
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Vec3& end : {a, b})
            for (const float s : {-walk.width * 0.5f, reach}) {
                const Vec3 local = toLocal * (Vec3(end.x, 0.0f, end.z) + across * s - origin);
                lo = glm::min(lo, local);
                hi = glm::max(hi, local);
            }
        auto* box = o->AddComponent<BoxCollider>();
        // Height ignores the path's slope: the box reaches from the sidewalk's origin up to
        // kZoneHeight.
        box->SetCenter({(lo.x + hi.x) * 0.5f, kZoneHeight * 0.5f, (lo.z + hi.z) * 0.5f});
        // The minimum keeps a very short stretch from producing a flat box.
        box->SetSize({std::max(hi.x - lo.x, 0.1f), kZoneHeight, std::max(hi.z - lo.z, 0.1f)});
        box->SetIsTrigger(true);
    }
}

GameObject* NamedPoints(const char* name, const std::vector<NamedPose>& points, Transform& parent) {
    GameObject* group = GameObject::Create(name, &parent);
    for (const NamedPose& p : points) Marker(p.name, p.pose, group->transform());
    return group;
}

} // namespace

void AddWaypointTriggers(const RoadNetworkObjects& network) {
    for (Transform* road : network.roads->transform().Children())
        for (Transform* waypoint : road->Children()) {
            waypoint->gameObject().SetLayer(kWaypointLayer);
            auto* trigger = waypoint->gameObject().AddComponent<BoxCollider>();
            // Raised by half its height so that the box stands on the waypoint instead of being
            // centred on it.
            trigger->SetCenter({0.0f, kWaypointTrigger.y * 0.5f, 0.0f});
            trigger->SetSize(kWaypointTrigger);
            trigger->SetIsTrigger(true);
        }
}

CityMarkerObjects AddMarkers(const CityData& city, Transform& parent) {
    CityMarkerObjects out;
    std::map<std::string, const RoadData*> roads;
    // Holds pointers into city.roads, used only during this call; with duplicate names the last
    // road wins.
    for (const RoadData& r : city.roads) roads[r.name] = &r;

    out.sidewalks = GameObject::Create("Sidewalks", &parent);
    for (const SidewalkData& walk : city.sidewalks) {
        // A single point has no stretch to put a box around, and an empty path would break
        // AddSidewalk.
        if (walk.path.size() < 2) continue;
        auto it = roads.find(walk.road);
        AddSidewalk(walk, it == roads.end() ? nullptr : it->second, out.sidewalks->transform());
    }

    out.garagePoint = Marker("GaragePoint", city.garage.point, parent);
    const BoxData& door = city.garage.trigger;
    out.garageEntrance = Marker("Garage Entrance", {door.center, door.yaw}, parent);
    out.garageEntrance->SetTag("Garage");
    // No centre offset is needed, because the object itself stands at the box's centre.
    auto* trigger = out.garageEntrance->AddComponent<BoxCollider>();
    trigger->SetSize(door.size);
    trigger->SetIsTrigger(true);

    out.spawnPoints = GameObject::Create("Player Spawn Points", &parent);
    for (std::size_t i = 0; i < city.spawnPoints.size(); ++i)
        Marker("Spawn Point " + std::to_string(i + 1), city.spawnPoints[i], out.spawnPoints->transform());
    out.destinations = NamedPoints("Map Destinations", city.destinations, parent);
    out.missionSites = NamedPoints("Mission Sites", city.missionSites, parent);
    return out;
}
