#pragma once
#include <glm/vec3.hpp>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class NavPathStatus {
    None,     // an end is off the mesh
    Partial,  // the destination cannot be reached; the path ends as close to it as the mesh allows
    Complete,
};

// A loaded navigation mesh (NavMeshFile.h) with its query. Single-threaded, like the rest of the
// engine: agents and path queries share one query object. The mesh and every position its
// queries take and give are in city coordinates (engine/core/WorldOrigin.h), not scene positions.
class NavMesh {
public:
    // How far from the mesh a point may be and still be snapped onto it (half sizes, metres).
    static constexpr glm::vec3 kSnapExtents{8.0f, 4.0f, 8.0f};

    static std::unique_ptr<NavMesh> Load(const std::string& path, std::string& error);
    static std::unique_ptr<NavMesh> FromFileData(const std::vector<std::uint8_t>& data, const std::string& name,
                                                 std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest point on the mesh within kSnapExtents of `point`.
    bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh, dtPolyRef* polygon = nullptr) const;

    // The corners of the path from `from` to `to`, both snapped onto the mesh first: the snapped
    // start, each turn, and the snapped end (or the closest reachable point when Partial).
    NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

    int TileCount() const;
    const dtNavMesh& Detour() const { return *mesh_; }
    dtNavMeshQuery& Query() const { return *query_; }
    const dtQueryFilter& Filter() const { return filter_; }

private:
    NavMesh() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
};

} // namespace engine
