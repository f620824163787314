/*
 * Chooses lane poses for spawn points and mission sites, and ties named places to the road
 * network. Candidates filters waypoints by road kind and clearance, Spread picks greedily among
 * them by distance, and LanePose turns a pick into a position and heading. The taken list runs
 * through both Spread calls, so mission sites also keep away from the spawn points chosen before
 * them. Roads and the garage point must be filled in first.
 */
#include "tools/citygen/SitePicker.h"

#include "game/world/RoadGeometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace {

constexpr float kJunctionClearance = 30.0f;
constexpr float kGarageClearance = 60.0f;

struct Candidate {
    std::size_t road;
    std::size_t waypoint;
};

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

Pose LanePose(const RoadData& road, std::size_t i, int line) {
    return {LanePoint(road, i, line, false), YawOf(WaypointForward(road.waypoints, i))};
}

// Waypoints at least kJunctionClearance from both ends of their road.
std::vector<Candidate> Candidates(const CityData& city, bool (*accept)(RoadKind)) {
    std::vector<Candidate> out;
    for (std::size_t r = 0; r < city.roads.size(); ++r) {
        const RoadData& road = city.roads[r];
        if (!accept(road.kind)) continue;
        const auto& w = road.waypoints;
        // Adding 1 on the left keeps an empty list from wrapping the unsigned size. The distances
        // below ignore height, and the y limit leaves raised stretches out.
        for (std::size_t i = 1; i + 1 < w.size(); ++i)
            if (Flat(w[i], w.front()) > kJunctionClearance && Flat(w[i], w.back()) > kJunctionClearance &&
                Flat(w[i], city.garage.point.position) > kGarageClearance && w[i].y < 0.1f)
                out.push_back({r, i});
    }
    return out;
}

// Adds `count` candidates, each as far as possible from everything taken so far.
std::vector<Candidate> Spread(const CityData& city, const std::vector<Candidate>& candidates,
                              std::vector<glm::vec3>& taken, int count) {
    std::vector<Candidate> chosen;
    for (int n = 0; n < count; ++n) {
        float best = -1.0f;
        std::size_t bestIndex = 0;
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            const glm::vec3 p = city.roads[candidates[c].road].waypoints[candidates[c].waypoint];
            float nearest = taken.empty() ? -glm::length(glm::vec2(p.x, p.z)) : 1e30f;
            // A candidate scores its distance to the closest taken point. With points taken at 0
            // and 100 along a line, candidates at 20, 50 and 90 score 20, 50 and 10, so 50 wins.
            for (const glm::vec3& t : taken) nearest = std::min(nearest, Flat(p, t));
            if (nearest > best) {
                best = nearest;
                bestIndex = c;
            }
        }
        chosen.push_back(candidates[bestIndex]);
        // Recording the pick drops its own score to 0 for later rounds. When candidates run out, 0
        // still beats -1 and picks repeat, so count entries come back.
        taken.push_back(city.roads[candidates[bestIndex].road].waypoints[candidates[bestIndex].waypoint]);
    }
    return chosen;
}

} // namespace

void PickSites(CityData& city, const std::vector<NamedPlace>& places, int missionSites) {
    std::vector<glm::vec3> taken;
    const auto streets = Candidates(city, [](RoadKind k) { return k == RoadKind::Street || k == RoadKind::Avenue; });
    for (const Candidate& c : Spread(city, streets, taken, kSpawnPointCount))
        city.spawnPoints.push_back(LanePose(city.roads[c.road], c.waypoint, 0));

    const auto roads = Candidates(city, [](RoadKind k) { return k != RoadKind::Lane; });
    int site = 0;
    for (const Candidate& c : Spread(city, roads, taken, missionSites))
        city.missionSites.push_back({"Mission Site " + std::to_string(++site), LanePose(city.roads[c.road], c.waypoint, 1)});

    for (const NamedPlace& place : places) {
        if (place.name == "Garage") {
            city.destinations.push_back({place.name, city.garage.point});
            continue;
        }
        // Waypoints of every road kind compete here, road ends included; at equal distance the
        // first found stays.
        float best = 1e30f;
        Candidate at{0, 0};
        for (std::size_t r = 0; r < city.roads.size(); ++r) {
            const auto& w = city.roads[r].waypoints;
            for (std::size_t i = 0; i < w.size(); ++i) {
                const float d = glm::length(glm::vec2(w[i].x, w[i].z) - place.point);
                if (d < best) {
                    best = d;
                    at = {r, i};
                }
            }
        }
        city.destinations.push_back({place.name, LanePose(city.roads[at.road], at.waypoint, 0)});
    }
}
