/*
 * Turns the bytes of a navigation mesh file into a Detour mesh and answers nearest-point and path
 * queries on it. FromFileData checks the header against fixed bounds before Detour allocates
 * anything, then checks and adds the tiles one by one and sets up the query last. A failed load
 * returns null with the reason in error, and the half-built NavMesh frees what it holds.
 * CalculatePath snaps both ends with SamplePosition, finds a chain of polygons between them and
 * reduces it to corners.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavTileCheck.h"

#include <DetourAlloc.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine {

namespace {

// When a search runs out of nodes, Detour hands back the best route so far instead of failing.
constexpr int kMaxSearchNodes = 16384;
// Bounds on what a file may ask for: far beyond the city's mesh, far below harm.
constexpr std::uint32_t kMaxTiles = 1 << 12;
// 12 bits of tiles and 10 bits of polygons use up exactly the 22 bits that a reference has for
// them.
constexpr std::uint32_t kMaxPolysPerTile = 1 << 10;
constexpr std::uint32_t kMaxTileBytes = 1 << 20;
constexpr float kMinTileSize = 1.0f;       // metres
constexpr float kMaxWorldSize = 1.0e6f;    // metres
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 1024;

// Reads forward through bytes it does not own: the vector must outlive the reader and the pointers
// from Take. A read that asks for more than is left fails and does not move the position, so at_
// never passes the end and left() cannot wrap around.
class FileReader {
public:
    explicit FileReader(const std::vector<std::uint8_t>& data) : data_(data) {}
    bool U32(std::uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        // Puts the lowest byte first whatever the machine's own order: the bytes 2, 1, 0, 0 give 2
        // + 256 = 258.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
        at_ += 4;
        return true;
    }
    bool F32(float& f) {
        std::uint32_t v;
        if (!U32(v)) return false;
        // Copies the bits as they are; a cast would convert the number instead.
        std::memcpy(&f, &v, 4);
        return true;
    }
    const std::uint8_t* Take(std::size_t n) {
        if (left() < n) return nullptr;
        const std::uint8_t* p = data_.data() + at_;
        at_ += n;
        return p;
    }
    std::size_t left() const { return data_.size() - at_; }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t at_ = 0;
};

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace

std::unique_ptr<NavMesh> NavMesh::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromFileData(data, path, error);
}

std::unique_ptr<NavMesh> NavMesh::FromFileData(const std::vector<std::uint8_t>& data, const std::string& name,
                                               std::string& error) {
    FileReader in(data);
    const std::uint8_t* magic = in.Take(8);
    if (!magic || std::memcmp(magic, kNavMeshMagic, 8) != 0) {
        error = name + ": not a navigation mesh file";
        return nullptr;
    }
    std::uint32_t version = 0, maxTiles = 0, maxPolys = 0, tileCount = 0;
    dtNavMeshParams params{};
    if (!in.U32(version) || !in.F32(params.orig[0]) || !in.F32(params.orig[1]) || !in.F32(params.orig[2]) ||
        !in.F32(params.tileWidth) || !in.F32(params.tileHeight) || !in.U32(maxTiles) || !in.U32(maxPolys) ||
        !in.U32(tileCount)) {
        error = name + ": the header is cut short";
        return nullptr;
    }
    if (version != kNavMeshVersion) {
        std::ostringstream text;
        text << name << ": version " << version << " is not supported (this game reads " << kNavMeshVersion << ")";
        error = text.str();
        return nullptr;
    }
    if (tileCount > maxTiles) {
        error = name + ": more tiles than the header allows";
        return nullptr;
    }
    // Detour allocates for the header's counts before any tile is read, and its polygon
    // references have 22 bits for a tile and its polygons.
    if (maxTiles < 1 || maxTiles > kMaxTiles || maxPolys < 1 || maxPolys > kMaxPolysPerTile) {
        std::ostringstream text;
        text << name << ": the header asks for more tiles or polygons than a mesh may have (at most " << kMaxTiles
             << " tiles of " << kMaxPolysPerTile << " polygons)";
        error = text.str();
        return nullptr;
    }
    // A query visits every tile its search box touches: narrow tiles would make that count endless.
    const bool sizesOk = params.tileWidth >= kMinTileSize && params.tileWidth <= kMaxWorldSize &&
                         params.tileHeight >= kMinTileSize && params.tileHeight <= kMaxWorldSize;
    bool originOk = true;
    for (float v : params.orig) originOk = originOk && std::isfinite(v) && std::abs(v) <= kMaxWorldSize;
    // A NaN tile size ends here as well, since it fails its comparisons.
    if (!sizesOk || !originOk) {
        error = name + ": the header's origin or tile size is not usable";
        return nullptr;
    }
    params.maxTiles = static_cast<int>(maxTiles);
    params.maxPolys = static_cast<int>(maxPolys);

    // The constructor is private, which rules out std::make_unique. From here on each early return
    // frees the mesh and the query through the destructor.
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->mesh_ || !nav->query_ || dtStatusFailed(nav->mesh_->init(&params))) {
        error = name + ": the header's tile and polygon counts are not usable";
        return nullptr;
    }
    for (std::uint32_t t = 0; t < tileCount; ++t) {
        std::uint32_t size = 0;
        // The size comes from the file, so Take compares it with the bytes left before anything is
        // allocated or copied.
        const std::uint8_t* bytes = in.U32(size) ? in.Take(size) : nullptr;
        if (!bytes) {
            std::ostringstream text;
            text << name << ": tile " << t << " is cut short";
            error = text.str();
            return nullptr;
        }
        if (size > kMaxTileBytes) {
            std::ostringstream text;
            text << name << ": tile " << t << " is " << size << " bytes (at most " << kMaxTileBytes << ")";
            error = text.str();
            return nullptr;
        }
        // Detour keeps using a tile's memory and writes its links into it, so each tile gets its
        // own copy from Detour's allocator rather than a pointer into data.
        auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (size) std::memcpy(copy, bytes, size);
        // Has to come before addTile, which takes the counts inside the tile at their word.
        std::string problem = NavTileProblem(copy, size, static_cast<int>(maxPolys));
        if (problem.empty() &&
            dtStatusFailed(nav->mesh_->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr)))
            problem = "it does not fit the mesh";
        if (!problem.empty()) {
            // DT_TILE_FREE_DATA hands the memory to the mesh only when addTile succeeds; a refused
            // tile still has to be freed here.
            dtFree(copy);
            std::ostringstream text;
            text << name << ": tile " << t << " is damaged: " << problem;
            error = text.str();
            return nullptr;
        }
    }
    // Leftover bytes mean that the tile count and the contents disagree, so the whole file is
    // refused.
    if (in.left() != 0) {
        error = name + ": unexpected bytes after the last tile";
        return nullptr;
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kMaxSearchNodes))) {
        error = name + ": the path query cannot be set up";
        return nullptr;
    }
    return nav;
}

// The query points into the mesh and so goes first. Either may be null after a failed load, which
// Detour's free functions accept.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::SamplePosition(const glm::vec3& point, glm::vec3& onMesh, dtPolyRef* polygon) const {
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {kSnapExtents.x, kSnapExtents.y, kSnapExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a reference of 0 when no polygon lies in the box, so both are
    // tested. On false the output arguments stay untouched.
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &ref, nearest)) || ref == 0) return false;
    onMesh = ToVec(nearest);
    if (polygon) *polygon = ref;
    return true;
}

// Leaves corners empty whenever it returns None, since they are cleared first and filled only
// after the last query has succeeded.
NavPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
    corners.clear();
    glm::vec3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    if (!SamplePosition(from, start, &startRef) || !SamplePosition(to, end, &endRef)) return NavPathStatus::None;

    std::vector<dtPolyRef> path(kMaxPathPolygons);
    int count = 0;
    const float s[3] = {start.x, start.y, start.z};
    // Not const, unlike the start: a partial path moves the end below.
    float e[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(query_->findPath(startRef, endRef, s, e, &filter_, path.data(), &count, kMaxPathPolygons)) ||
        count == 0)
        return NavPathStatus::None;
    // findPath also succeeds when the destination is cut off and then leads to the polygon nearest
    // to it, so the last polygon tells the two cases apart.
    const bool complete = path[count - 1] == endRef;
    if (!complete) {
        // Aim for the closest point of the last polygon reached.
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(path[count - 1], e, closest, nullptr))) return NavPathStatus::None;
        std::memcpy(e, closest, sizeof e);
    }
    std::vector<float> straight(3 * kMaxCorners);
    int cornerCount = 0;
    // Pulls the polygon chain tight like a string, which leaves the two ends and the turns between
    // them.
    if (dtStatusFailed(query_->findStraightPath(s, e, path.data(), count, straight.data(), nullptr, nullptr,
                                                &cornerCount, kMaxCorners)))
        return NavPathStatus::None;
    corners.reserve(cornerCount);
    // Corners lie as x, y, z in a row, so corner 2 starts at float 6.
    for (int i = 0; i < cornerCount; ++i) corners.push_back(ToVec(&straight[3 * i]));
    return complete ? NavPathStatus::Complete : NavPathStatus::Partial;
}

int NavMesh::TileCount() const {
    int count = 0;
    // The const pointer picks Detour's public getTile; the non-const overload is private.
    const dtNavMesh* mesh = mesh_;
    // getMaxTiles counts slots, not loaded tiles; an empty slot has a null header and is skipped.
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

} // namespace engine
