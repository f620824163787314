#pragma once
#include "game/world/CityData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

// The asphalt of the road network, derived from the roads and junctions: one patch per stretch
// between two waypoints, one plate per junction (the hull of its road ends) and a turning circle at
// each dead end. The navigation mesh is baked from it, the map is painted from it, and tests use it
// to tell whether a point is on the road.
// How far along each of a junction's roads, from the junction, its plate reaches: the widest
// road's half width and a metre, so the plate covers where the carriageways cross.
float JunctionPlateReach(const CityData& city, const JunctionData& junction);

class RoadSurface {
public:
    struct Patch {
        std::vector<glm::vec3> outline; // convex, counter-clockwise seen from above
        RoadKind kind = RoadKind::Street;
    };

    explicit RoadSurface(const CityData& city);

    const std::vector<Patch>& Patches() const { return patches_; }

    // True when (x, z) lies on asphalt (at any height).
    bool Contains(glm::vec2 point) const;

    // Every patch as triangles whose (b - a) x (c - a) points up: vertices as x, y, z floats,
    // three indices a triangle.
    void AppendTriangles(std::vector<float>& vertices, std::vector<int>& indices) const;

private:
    void AddPatch(std::vector<glm::vec3> outline, RoadKind kind);
    void AddJunctionPlate(const CityData& city, const JunctionData& junction);
    void AddTurningCircle(const RoadData& road);
    void BuildGrid();

    std::vector<Patch> patches_;
    std::vector<glm::vec2> minimum_, maximum_; // bounding box of each patch
    // A coarse grid over all patches: each cell lists the patches whose box touches it.
    static constexpr float kCellSize = 32.0f;
    glm::vec2 gridOrigin_{0.0f};
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<std::uint32_t>> cells_;
};
