/*
 * Holds the road network as nodes and edges that refer to each other by index, and turns it into
 * named roads and junctions at the end. The Add methods append and return the new index; removed
 * edges stay in place as marked entries, so indices handed out earlier keep their meaning. Build
 * leaves the plan unchanged and works in three passes, because junctions list road names while
 * roads name their junctions.
 */
#include "tools/citygen/RoadPlan.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <map>

const Carriageway& CarriagewayOf(RoadKind kind) {
    // Lane 1 lies 6.6 m + 1.25 M right of the centre line; every carriageway keeps a car's width
    // of asphalt beyond the outermost lane it uses.
    static const Carriageway kLane{8.0f, false, 0.0f, 12.0f};
    static const Carriageway kStreet{16.0f, true, 0.0f, 15.0f};
    static const Carriageway kAvenue{21.0f, true, 2.0f, 18.0f};
    static const Carriageway kHighway{26.0f, true, 4.0f, 24.0f};
    switch (kind) {
    case RoadKind::Lane: return kLane;
    case RoadKind::Street: return kStreet;
    case RoadKind::Avenue: return kAvenue;
    case RoadKind::Highway: return kHighway;
    }
    return kStreet;
}

int RoadPlan::AddNode(glm::vec2 position) {
    nodes_.push_back(position);
    return static_cast<int>(nodes_.size() - 1);
}

int RoadPlan::AddEdge(int a, int b, Line2 shape, RoadKind kind, std::string street) {
    Edge e;
    e.a = a;
    e.b = b;
    e.shape = std::move(shape);
    e.kind = kind;
    e.street = std::move(street);
    edges_.push_back(std::move(e));
    return static_cast<int>(edges_.size() - 1);
}

int RoadPlan::AddStraightEdge(int a, int b, RoadKind kind, std::string street) {
    return AddEdge(a, b, {nodes_[a], nodes_[b]}, kind, std::move(street));
}

int RoadPlan::AddCurvedEdge(int a, int b, float bulge, RoadKind kind, std::string street) {
    const glm::vec2 pa = nodes_[a], pb = nodes_[b];
    // A quadratic curve passes its middle at half the control point's offset from the chord, hence
    // twice the bulge: 10 m of bulge puts the control 20 m aside. The two nodes must lie apart, or
    // normalize has no direction to give.
    const glm::vec2 control = (pa + pb) * 0.5f + Perpendicular(glm::normalize(pb - pa)) * (2.0f * bulge);
    const int steps = static_cast<int>(glm::length(pb - pa) / 2.0f) + 2;
    return AddEdge(a, b, QuadraticCurve(pa, control, pb, steps), kind, std::move(street));
}

int RoadPlan::AddDeadEnd(int a, glm::vec2 end, RoadKind kind, std::string street) {
    return AddEdge(a, kDeadEnd, {nodes_[a], end}, kind, std::move(street));
}

int RoadPlan::Split(int edge) {
    Edge first = edges_[edge];
    const float length = LineLength(first.shape);
    const int middle = AddNode(PointAt(first.shape, length * 0.5f));
    // Both halves start as copies, so kind, street and height carry over. The first keeps the old
    // edge index, the second goes to the end of the list.
    Edge second = first;
    first.shape = SubLine(edges_[edge].shape, 0.0f, length * 0.5f);
    first.b = middle;
    second.shape = SubLine(edges_[edge].shape, length * 0.5f, length);
    second.a = middle;
    edges_[edge] = std::move(first);
    edges_.push_back(std::move(second));
    return middle;
}

std::vector<int> RoadPlan::Build(CityData& city) const {
    const int base = static_cast<int>(city.roads.size());
    std::vector<int> roadOfEdge(edges_.size(), -1);
    std::vector<std::vector<RoadEndRef>> ends(nodes_.size());
    std::map<std::string, int> perStreet;
    std::vector<std::string> roadNames;
    // Names and road indices are settled before any road is written. With 3 roads already in the
    // city and the middle of three edges removed, the result is 3, -1, 4; the last pass must
    // append in this same order for that to hold.
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        if (edges_[e].removed) continue;
        roadNames.push_back(edges_[e].street + " " + std::to_string(++perStreet[edges_[e].street]));
        roadOfEdge[e] = base + static_cast<int>(roadNames.size() - 1);
        ends[edges_[e].a].push_back({roadNames.back(), RoadEnd::First});
        if (edges_[e].b != kDeadEnd) ends[edges_[e].b].push_back({roadNames.back(), RoadEnd::Last});
    }
    std::vector<std::string> junctionOfNode(nodes_.size());
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        // A node left without a remaining edge gets no junction.
        if (ends[n].empty()) continue;
        JunctionData junction;
        junction.name = "Junction " + std::to_string(city.junctions.size() + 1);
        junction.position = {nodes_[n].x, 0.0f, nodes_[n].y};
        junction.connectPoints = ends[n];
        junctionOfNode[n] = junction.name;
        city.junctions.push_back(std::move(junction));
    }
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        if (edges_[e].removed) continue;
        const Edge& edge = edges_[e];
        const Carriageway& carriageway = CarriagewayOf(edge.kind);
        RoadData road;
        road.name = roadNames[roadOfEdge[e] - base];
        road.kind = edge.kind;
        road.width = carriageway.width;
        const float length = LineLength(edge.shape);
        // Rounding keeps the spacing near the wanted one: 100 m at 15 m gives 7 segments of about
        // 14.3 m. A road shorter than half a spacing still gets one segment.
        const int segments = std::max(1, static_cast<int>(std::lround(length / carriageway.waypointSpacing)));
        for (const glm::vec2& p : Resample(edge.shape, segments)) {
            const float y = edge.height ? edge.height(p) : 0.0f;
            road.waypoints.push_back({p.x, y, p.y});
        }
        road.first = RoadEndData{junctionOfNode[edge.a], carriageway.twoLineWay, carriageway.moreDistanceToCenter};
        if (edge.b != kDeadEnd) road.last = RoadEndData{junctionOfNode[edge.b], true, 0.0f};
        city.roads.push_back(std::move(road));
    }
    return roadOfEdge;
}
