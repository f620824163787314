#pragma once
#include "game/world/CityData.h"
#include "tools/citygen/Geometry2D.h"

#include <functional>
#include <string>
#include <vector>

// Carriageway of each kind of road: kerb-to-kerb width and the lane values of its index-0 end.
struct Carriageway {
    float width;
    bool twoLineWay;
    float moreDistanceToCenter;
    float waypointSpacing;
};
const Carriageway& CarriagewayOf(RoadKind kind);

// The road network as a graph while the town is laid out: nodes become junctions, edges roads.
class RoadPlan {
public:
    static constexpr int kDeadEnd = -1;

    struct Edge {
        int a = 0;
        int b = kDeadEnd; // kDeadEnd: the road ends without a junction
        Line2 shape;      // dense centre line from node a to b (or the dead end)
        RoadKind kind = RoadKind::Street;
        std::string street;
        std::function<float(glm::vec2)> height; // empty: on the ground
        bool removed = false;
    };

    int AddNode(glm::vec2 position);
    glm::vec2 NodePosition(int node) const { return nodes_[node]; }
    int AddEdge(int a, int b, Line2 shape, RoadKind kind, std::string street);
    int AddStraightEdge(int a, int b, RoadKind kind, std::string street);
    // A curve from a to b whose middle lies `bulge` metres right of the straight line.
    int AddCurvedEdge(int a, int b, float bulge, RoadKind kind, std::string street);
    int AddDeadEnd(int a, glm::vec2 end, RoadKind kind, std::string street);
    // Cuts an edge at the middle of its length; returns the new node.
    int Split(int edge);
    void Remove(int edge) { edges_[edge].removed = true; }
    Edge& EdgeAt(int edge) { return edges_[edge]; }
    const Edge& EdgeAt(int edge) const { return edges_[edge]; }
    int EdgeCount() const { return static_cast<int>(edges_.size()); }

    // Writes roads and junctions (names "<street> <n>" and "Junction <n>") into the city; returns
    // each edge's road index (-1 for removed edges).
    std::vector<int> Build(CityData& city) const;

private:
    std::vector<glm::vec2> nodes_;
    std::vector<Edge> edges_;
};
