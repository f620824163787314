#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct NavMeshBuildSettings {
    float cellSize = 0.5f;       // metres
    float cellHeight = 0.2f;     // metres
    float agentHeight = 2.0f;    // metres of clearance
    float agentRadius = 1.5f;    // how far the mesh keeps from its edges
    float agentMaxClimb = 0.5f;  // metres
    float agentMaxSlope = 20.0f; // degrees
    int tileSize = 128;          // cells along a tile's side
    float regionMinSize = 8.0f;  // cells
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 24.0f; // metres
    float edgeMaxError = 1.3f;   // cells
    float detailSampleDistance = 6.0f; // cells
    float detailSampleMaxError = 1.0f; // cells
};

// Builds a tiled navigation mesh over the given walkable triangles (x, y, z per vertex; three
// indices per triangle, (b - a) x (c - a) pointing up) and returns it in the navigation mesh
// file format (NavMeshFile.h). The same input always gives the same bytes.
bool BuildNavMeshFile(const std::vector<float>& vertices, const std::vector<int>& indices,
                      const NavMeshBuildSettings& settings, std::vector<std::uint8_t>& file, std::string& error);

} // namespace engine
