/*
 * Checks the bytes of one Detour tile and returns the first problem found as text, or an empty
 * string. NavTileProblem works in a fixed order: the data must hold a header, CountsProblem must
 * find that the header's counts add up to the size, and only then does Lay turn those counts into
 * array pointers. The passes over vertices, polygons, bounding tree and off-mesh connections index
 * by the same counts, so running one of them earlier could read past the data.
 */
#include "engine/nav/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr int kMaxTileCoordinate = 1 << 20;
constexpr int kMaxLayer = 255;
// Positions stay within this many metres of the origin: the queries square distances and take
// the nearest, and an infinite one leaves them nothing to take.
constexpr float kMaxPosition = 1.0e6f;

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
std::uint64_t Align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t(3); }

bool Finite(const float* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

bool Positions(const float* v, std::size_t n) {
    // Written as a negated <= so that NaN, which fails every ordered comparison, is refused along
    // with infinities.
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::abs(v[i]) <= kMaxPosition)) return false;
    return true;
}

std::string At(const char* what, int index, const char* problem) {
    return std::string(what) + " " + std::to_string(index) + " " + problem;
}

// The arrays of a tile, in Detour's order, each starting on 4 bytes.
struct Layout {
    // All of these point into the caller's bytes, so a Layout must not outlive them.
    const dtMeshHeader* header;
    const float* verts;
    const dtPoly* polys;
    const dtPolyDetail* detailMeshes;
    const float* detailVerts;
    const unsigned char* detailTris;
    const dtBVNode* bvTree;
    const dtOffMeshConnection* offMeshCons;
};

std::string CountsProblem(const dtMeshHeader& h, int maxPolys, std::size_t size) {
    if (h.magic != DT_NAVMESH_MAGIC) return "it is not Detour tile data";
    if (h.version != DT_NAVMESH_VERSION) return "it has Detour version " + std::to_string(h.version);
    if (h.x < -kMaxTileCoordinate || h.x > kMaxTileCoordinate || h.y < -kMaxTileCoordinate ||
        h.y > kMaxTileCoordinate || h.layer < 0 || h.layer > kMaxLayer)
        return "it lies outside the tile grid";
    if (h.polyCount < 1 || h.polyCount > maxPolys) return "its polygon count is more than the header allows, or none";
    if (h.vertCount < 3 || h.vertCount > 0xffff) return "its vertex count is outside 3..65535";
    // Negative counts are refused before the sums below, where the cast to unsigned would turn
    // them into huge values.
    if (h.maxLinkCount < 1 || h.detailMeshCount < 0 || h.detailVertCount < 0 || h.detailTriCount < 0 ||
        h.bvNodeCount < 0 || h.offMeshConCount < 0 || h.offMeshBase < 0)
        return "it has a negative count";
    // Ground polygons come first and connections last: with 10 polygons and 2 connections,
    // offMeshBase must be 8.
    if (std::uint64_t(h.offMeshBase) + std::uint64_t(h.offMeshConCount) != std::uint64_t(h.polyCount))
        return "its off-mesh connections are not its last polygons";
    // PolygonProblem looks up a detail mesh by ground polygon number, so there must be at least
    // one for each.
    if (h.detailMeshCount < h.offMeshBase) return "it has fewer detail meshes than polygons";
    const float numbers[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
    if (!Finite(numbers, std::size(numbers)) || !Positions(h.bmin, 3) || !Positions(h.bmax, 3))
        return "its header has a number that is not finite or a bound too far out";
    // Summed in 64 bits, since a large count times its element size can pass 32. The order and
    // rounding match those in Lay, and the total must equal the size exactly.
    const std::uint64_t expected =
        Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount)) +
        Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount)) + Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount)) +
        Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount)) +
        Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount)) + Align4(4 * std::uint64_t(h.detailTriCount)) +
        Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount)) +
        Align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
    if (expected != size) return "its counts do not add up to its size";
    return "";
}

// Call only after CountsProblem has passed: nothing here compares an offset with the size.
Layout Lay(const unsigned char* data) {
    Layout l{};
    l.header = reinterpret_cast<const dtMeshHeader*>(data);
    const dtMeshHeader& h = *l.header;
    std::uint64_t at = Align4(sizeof(dtMeshHeader));
    // Returns the current array's start, then steps over it with its padding, so the calls must
    // follow the order of the arrays in the data.
    const auto take = [&](std::uint64_t bytes) {
        const unsigned char* p = data + at;
        at += Align4(bytes);
        return p;
    };
    l.verts = reinterpret_cast<const float*>(take(sizeof(float) * 3 * std::uint64_t(h.vertCount)));
    l.polys = reinterpret_cast<const dtPoly*>(take(sizeof(dtPoly) * std::uint64_t(h.polyCount)));
    take(sizeof(dtLink) * std::uint64_t(h.maxLinkCount)); // Detour fills the links itself
    l.detailMeshes = reinterpret_cast<const dtPolyDetail*>(take(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount)));
    l.detailVerts = reinterpret_cast<const float*>(take(sizeof(float) * 3 * std::uint64_t(h.detailVertCount)));
    l.detailTris = take(4 * std::uint64_t(h.detailTriCount));
    l.bvTree = reinterpret_cast<const dtBVNode*>(take(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount)));
    l.offMeshCons = reinterpret_cast<const dtOffMeshConnection*>(take(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount)));
    return l;
}

std::string PolygonProblem(const Layout& l, int i) {
    const dtMeshHeader& h = *l.header;
    const dtPoly& p = l.polys[i];
    // Position alone decides the kind a polygon must be; its stored type has to agree.
    const bool offMesh = i >= h.offMeshBase;
    if (p.getType() != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
        return At("polygon", i, "has the wrong type");
    // A connection has just its two ends. This precedes the loop because vertCount bounds the
    // reads of the fixed arrays verts and neis.
    if (offMesh ? p.vertCount != 2 : p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
        return At("polygon", i, "has a wrong vertex count");
    for (int j = 0; j < p.vertCount; ++j) {
        if (p.verts[j] >= h.vertCount) return At("polygon", i, "names a vertex beyond the tile's");
        const unsigned short n = p.neis[j];
        // 0 means no neighbour and DT_EXT_LINK marks an edge on the tile's side; otherwise the
        // value is the neighbour's index plus one, so 5 names polygon 4.
        if (!offMesh && n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount)
            return At("polygon", i, "names a neighbour beyond the tile's polygons");
    }
    if (offMesh) return "";
    const dtPolyDetail& d = l.detailMeshes[i];
    // Widened to 64 bits so that a base near the 32-bit limit can't wrap round and pass.
    if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
        std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount))
        return At("polygon", i, "has a detail mesh beyond the tile's");
    // The nearest point off a polygon is looked for along its detail triangles' outer edges.
    bool outline = false;
    for (int t = 0; t < d.triCount; ++t) {
        const unsigned char* tri = l.detailTris + 4 * (std::size_t(d.triBase) + std::size_t(t));
        for (int k = 0; k < 3; ++k) {
            // Low indices name the polygon's own corners and later ones its extra detail vertices:
            // 4 corners and 3 extras allow 0 to 6.
            if (tri[k] >= p.vertCount + d.vertCount) return At("polygon", i, "has a detail triangle beyond its vertices");
            // The fourth byte of a detail triangle packs the flags of its three edges.
            outline = outline || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
        }
    }
    if (!outline) return At("polygon", i, "has no detail triangle on its outline");
    return "";
}

} // namespace

// The header and arrays are read in place, so data must be aligned for them. maxPolys is the most
// polygons this tile may have.
std::string NavTileProblem(const unsigned char* data, std::size_t size, int maxPolys) {
    if (size < sizeof(dtMeshHeader)) return "it is shorter than a tile header";
    if (std::string counts = CountsProblem(*reinterpret_cast<const dtMeshHeader*>(data), maxPolys, size); !counts.empty())
        return counts;
    const Layout l = Lay(data);
    const dtMeshHeader& h = *l.header;
    if (!Positions(l.verts, 3 * std::size_t(h.vertCount)) || !Positions(l.detailVerts, 3 * std::size_t(h.detailVertCount)))
        return "it has a vertex that is not finite or too far out";
    for (int i = 0; i < h.polyCount; ++i)
        if (std::string problem = PolygonProblem(l, i); !problem.empty()) return problem;
    // A tile may come without a tree; Detour then goes through its polygons one by one.
    if (h.bvNodeCount > 0) {
        // Queries quantize points into the tree's 16-bit boxes.
        for (int a = 0; a < 3; ++a)
            if (!(h.bvQuantFactor > 0.0f) || !(h.bmax[a] >= h.bmin[a]) ||
                double(h.bmax[a] - h.bmin[a]) * h.bvQuantFactor > 65535.0)
                return "its bounding tree does not fit its bounds";
        for (int n = 0; n < h.bvNodeCount; ++n) {
            // With 7 nodes, node 4 may skip 3 to land just past the last, but not 4. Widening
            // before the negation keeps the lowest int from overflowing.
            const int i = l.bvTree[n].i;
            // A leaf names a polygon; an inner node skips its subtree, never past the end.
            if (i >= 0 ? i >= h.polyCount : -std::int64_t(i) > std::int64_t(h.bvNodeCount - n))
                return At("bounding tree node", n, "points outside the tree");
        }
    }
    for (int k = 0; k < h.offMeshConCount; ++k) {
        const dtOffMeshConnection& c = l.offMeshCons[k];
        if (c.poly < h.offMeshBase || c.poly >= h.polyCount) return At("off-mesh connection", k, "names a polygon it does not own");
        // pos holds both end points, three floats each; the radius test refuses NaN in the same
        // way as Positions.
        if (!Positions(c.pos, 6) || !(c.rad >= 0.0f && c.rad <= kMaxPosition))
            return At("off-mesh connection", k, "has a number that is not finite or too far out");
    }
    return "";
}

} // namespace engine
