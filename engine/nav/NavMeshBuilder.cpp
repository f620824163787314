/*
 * Cuts a list of triangles into square tiles on the x-z plane, takes each through the Recast steps
 * and writes the resulting Detour tiles behind a header. BuildNavMeshFile makes one TileBuilder,
 * which works out triangle bounds and a common configuration up front, then calls Build for each
 * grid cell and gathers the tiles that have data. The limits in the header depend on the tile and
 * polygon counts, so they are worked out and checked only after the last tile is built. The tile
 * data comes from Detour's allocator and belongs to BuildNavMeshFile until it is copied into the
 * file and freed.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavMeshFile.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

namespace engine {

namespace {

// Makes a deleter type out of one of Recast's free functions, so that each early return in Build
// releases what was allocated so far.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A plain record with no destructor: copies share the same data, and whoever gathers them must
// call dtFree once for each block. Null data marks an empty tile.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Holds references to the caller's vertices and indices, which must outlive it. Build copies
// config_ and fills in only the bounds, so one tile's build leaves nothing behind for the next.
class TileBuilder {
public:
    TileBuilder(const std::vector<float>& vertices, const std::vector<int>& indices, const NavMeshBuildSettings& s)
        : vertices_(vertices), indices_(indices), settings_(s), context_(false) {
        // Indices left over after the last whole triangle are ignored: 7 indices make 2 triangles.
        const int triangles = static_cast<int>(indices.size() / 3);
        lo_.resize(triangles);
        hi_.resize(triangles);
        for (int t = 0; t < triangles; ++t) {
            // Only x and z are kept, because a tile reaches over the full height of the input and
            // y can't rule a triangle out.
            float lx = 1e30f, lz = 1e30f, hx = -1e30f, hz = -1e30f;
            for (int k = 0; k < 3; ++k) {
                const float* v = &vertices[3 * indices[3 * t + k]];
                lx = std::min(lx, v[0]);
                hx = std::max(hx, v[0]);
                lz = std::min(lz, v[2]);
                hz = std::max(hz, v[2]);
            }
            lo_[t] = {lx, lz};
            hi_[t] = {hx, hz};
        }
        rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), bmin_, bmax_);

        config_.cs = s.cellSize;
        config_.ch = s.cellHeight;
        config_.walkableSlopeAngle = s.agentMaxSlope;
        // Clearance and radius round up while climb rounds down, so the cell counts never allow
        // more than the settings do. With the defaults, a climb of 0.5 / 0.2 = 2.5 becomes 2
        // cells, or 0.4 m.
        config_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        config_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        config_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        config_.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
        config_.maxSimplificationError = s.edgeMaxError;
        // Recast wants an area in cells, while the setting is the side of a square: 8 becomes 64
        // cells.
        config_.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
        config_.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
        config_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        config_.tileSize = s.tileSize;
        // The border lets erosion and region building see the geometry around the tile, so that
        // neighbouring tiles meet at their common edge. The default radius of 1.5 m is 3 cells,
        // which gives a border of 6 and a grid 128 + 12 = 140 cells wide.
        config_.borderSize = config_.walkableRadius + 3;
        config_.width = config_.tileSize + config_.borderSize * 2;
        config_.height = config_.width;
        // Recast takes either 0, meaning no extra height samples, or at least 0.9, so smaller
        // settings become 0. The default 6 cells make 3 m.
        config_.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
        config_.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    }

    float TileWidth() const { return static_cast<float>(settings_.tileSize) * settings_.cellSize; }
    const float* Min() const { return bmin_; }
    const float* Max() const { return bmax_; }

    // Builds one tile; an empty tile gives no data and no error.
    bool Build(int tx, int ty, TileData& out, std::string& error) {
        rcConfig cfg = config_;
        const float width = TileWidth();
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // With the defaults a tile is 64 m wide and its border 3 m, so counted from the minimum,
        // tile 0 covers -3 to 67 and tile 1 covers 61 to 131.
        cfg.bmin[0] = bmin_[0] + static_cast<float>(tx) * width - border;
        cfg.bmin[1] = bmin_[1];
        cfg.bmin[2] = bmin_[2] + static_cast<float>(ty) * width - border;
        cfg.bmax[0] = bmin_[0] + static_cast<float>(tx + 1) * width + border;
        cfg.bmax[1] = bmax_[1];
        cfg.bmax[2] = bmin_[2] + static_cast<float>(ty + 1) * width + border;

        std::vector<int> tris;
        for (std::size_t t = 0; t < lo_.size(); ++t) {
            // Tested against the bounds with the border, so a triangle near an edge or spanning
            // tiles goes into each one it may touch. Equal values count as touching.
            if (hi_[t][0] < cfg.bmin[0] || lo_[t][0] > cfg.bmax[0] || hi_[t][1] < cfg.bmin[2] || lo_[t][1] > cfg.bmax[2]) continue;
            tris.insert(tris.end(), indices_.begin() + 3 * t, indices_.begin() + 3 * t + 3);
        }
        if (tris.empty()) return true;
        const int triangleCount = static_cast<int>(tris.size() / 3);
        const int vertexCount = static_cast<int>(vertices_.size() / 3);

        // Sets the error text and returns false, so that a failing step can end Build in one
        // statement.
        auto Fail = [&](const char* step) {
            std::ostringstream text;
            text << "navigation mesh tile (" << tx << ", " << ty << "): " << step << " failed";
            error = text.str();
            return false;
        };

        Heightfield solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&context_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return Fail("creating the height field");
        // Area 0 is unwalkable. The marking step raises only triangles whose normal points up
        // within the slope limit, which is why the winding of the input matters.
        std::vector<unsigned char> areas(triangleCount, 0);
        rcMarkWalkableTriangles(&context_, cfg.walkableSlopeAngle, vertices_.data(), vertexCount, tris.data(), triangleCount, areas.data());
        if (!rcRasterizeTriangles(&context_, vertices_.data(), vertexCount, tris.data(), areas.data(), triangleCount, *solid, cfg.walkableClimb))
            return Fail("rasterizing");
        // The order matters: this filter can make spans walkable again, which would undo the ledge
        // filter if it ran later.
        rcFilterLowHangingWalkableObstacles(&context_, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&context_, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context_, cfg.walkableHeight, *solid);

        CompactHeightfield compact(rcAllocCompactHeightfield());
        if (!compact || !rcBuildCompactHeightfield(&context_, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
            return Fail("compacting the height field");
        // Later steps read only the compact field, so the larger one is released early to limit
        // peak memory.
        solid.reset();
        // Pulls the walkable area in by the agent's radius, so that an agent treated as a point
        // can follow the mesh edge and still keep its distance.
        if (!rcErodeWalkableArea(&context_, cfg.walkableRadius, *compact)) return Fail("eroding");
        // Has to come before rcBuildRegions, which grows its regions from these distances.
        if (!rcBuildDistanceField(&context_, *compact)) return Fail("the distance field");
        if (!rcBuildRegions(&context_, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return Fail("building regions");

        ContourSet contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&context_, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return Fail("building contours");
        // Nothing walkable survived the filters, the erosion and the minimum region size; that is
        // an empty tile, not an error.
        if (contours->nconts == 0) return true;
        PolyMesh mesh(rcAllocPolyMesh());
        if (!mesh || !rcBuildPolyMesh(&context_, *contours, cfg.maxVertsPerPoly, *mesh)) return Fail("building polygons");
        PolyMeshDetail detail(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&context_, *mesh, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
            return Fail("building the detail mesh");
        if (mesh->npolys == 0) return true;
        // Detour polygons name vertices with 16-bit indices, so a tile with more can't be stored.
        if (mesh->nverts >= 0xffff) return Fail("fitting the vertices in 16 bits");

        // Recast leaves the polygon flags at 0, which a default query filter turns away, and its
        // walkable area value is replaced by the file's own.
        for (int i = 0; i < mesh->npolys; ++i) {
            mesh->areas[i] = kNavAreaRoad;
            mesh->flags[i] = kNavPolyFlagDrive;
        }
        dtNavMeshCreateParams params{};
        params.verts = mesh->verts;
        params.vertCount = mesh->nverts;
        params.polys = mesh->polys;
        params.polyAreas = mesh->areas;
        params.polyFlags = mesh->flags;
        params.polyCount = mesh->npolys;
        params.nvp = mesh->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        // These three are in metres, unlike the cell counts of the same names in cfg.
        params.walkableHeight = settings_.agentHeight;
        params.walkableRadius = settings_.agentRadius;
        params.walkableClimb = settings_.agentMaxClimb;
        params.tileX = tx;
        params.tileY = ty;
        params.tileLayer = 0;
        // Building the contours has already taken the border off these bounds, whereas those in
        // cfg still include it.
        rcVcopy(params.bmin, mesh->bmin);
        rcVcopy(params.bmax, mesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        // On success out.data is a block from Detour's allocator, and the caller has to free it.
        if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return Fail("creating the Detour data");
        out.polygons = mesh->npolys;
        return true;
    }

private:
    const std::vector<float>& vertices_;
    const std::vector<int>& indices_;
    NavMeshBuildSettings settings_;
    rcContext context_;
    rcConfig config_{};
    float bmin_[3]{}, bmax_[3]{};
    std::vector<std::array<float, 2>> lo_, hi_;
};

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 gives 1.
std::uint32_t NextPowerOfTwo(std::uint32_t v) {
    std::uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(std::uint32_t powerOfTwo) {
    int bits = 0;
    while ((1u << bits) < powerOfTwo) ++bits;
    return bits;
}

} // namespace

bool BuildNavMeshFile(const std::vector<float>& vertices, const std::vector<int>& indices,
                      const NavMeshBuildSettings& settings, std::vector<std::uint8_t>& file, std::string& error) {
    // Computing the bounds reads the first vertex, so empty input has to stop here.
    if (vertices.empty() || indices.size() < 3) {
        error = "navigation mesh: no walkable triangles";
        return false;
    }
    TileBuilder builder(vertices, indices, settings);
    const float width = builder.TileWidth();
    // A part tile at the far side counts as a whole one: 150 m at 64 m per tile needs 3 columns.
    const int columns = static_cast<int>(std::ceil((builder.Max()[0] - builder.Min()[0]) / width));
    const int rows = static_cast<int>(std::ceil((builder.Max()[2] - builder.Min()[2]) / width));

    std::vector<TileData> tiles;
    auto FreeTiles = [&tiles] {
        for (TileData& t : tiles) dtFree(t.data);
    };
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            TileData tile;
            // Earlier tiles are still held here, so they are freed before the error goes back.
            if (!builder.Build(tx, ty, tile, error)) {
                FreeTiles();
                return false;
            }
            if (tile.data) tiles.push_back(tile);
        }
    }
    int maxPolygons = 1;
    for (const TileData& t : tiles) maxPolygons = std::max(maxPolygons, t.polygons);
    // Both limits are rounded up because a polygon reference gives tile and polygon whole bits.
    // 300 tiles round to 512 (9 bits) and 1000 polygons to 1024 (10 bits); the sum of 19 is within
    // the 22 allowed below.
    const std::uint32_t maxTiles = NextPowerOfTwo(static_cast<std::uint32_t>(std::max<std::size_t>(tiles.size(), 1)));
    const std::uint32_t maxPolys = NextPowerOfTwo(static_cast<std::uint32_t>(maxPolygons));
    // 32-bit polygon references keep at least 10 bits for the salt.
    if (Log2(maxTiles) + Log2(maxPolys) > 22) {
        FreeTiles();
        std::ostringstream text;
        text << "navigation mesh: " << tiles.size() << " tiles of up to " << maxPolygons
             << " polygons do not fit in polygon references; use larger cells or smaller tiles";
        error = text.str();
        return false;
    }

    std::size_t total = 48;
    for (const TileData& t : tiles) total += 4 + static_cast<std::size_t>(t.size);
    file.clear();
    file.reserve(total);
    for (const char c : kNavMeshMagic) file.push_back(static_cast<std::uint8_t>(c));
    PutU32(file, kNavMeshVersion);
    // The origin is the corner of tile (0, 0) without its border, so tile (tx, ty) starts tx and
    // ty widths from it.
    PutF32(file, builder.Min()[0]);
    PutF32(file, builder.Min()[1]);
    PutF32(file, builder.Min()[2]);
    PutF32(file, width);
    PutF32(file, width);
    PutU32(file, maxTiles);
    PutU32(file, maxPolys);
    // The exact number of tiles that follow, unlike maxTiles, which is rounded up.
    PutU32(file, static_cast<std::uint32_t>(tiles.size()));
    for (const TileData& t : tiles) {
        PutU32(file, static_cast<std::uint32_t>(t.size));
        file.insert(file.end(), t.data, t.data + t.size);
    }
    FreeTiles();
    return true;
}

} // namespace engine
