/*
 * Fills the city's tiles with road asphalt, painted markings and sidewalks, both as drawn quads
 * and as collision triangles. AddRoads puts each surface patch in the tile under its centre, then
 * paints every road with at least two waypoints by distance along its centre line: CentreLine
 * turns a distance and a sideways offset into a point, and MarkingPainter turns ranges of them
 * into quads. Markings are drawn but never collided with. AddSidewalks builds tops, kerbs and end
 * caps, whose triangles go to a paving collider kept apart from the road's.
 */
#include "game/scene/CityRoads.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/CityTiles.h"
#include "game/world/RoadGeometry.h"
#include "game/world/RoadSurface.h"

#include <algorithm>
#include <map>
#include <string>

using namespace engine;

namespace {

const Vec4 kAsphalt{0.37f, 0.37f, 0.39f, 1.0f};
const Vec4 kWhite{0.95f, 0.95f, 0.92f, 1.0f};
const Vec4 kYellow{0.95f, 0.74f, 0.2f, 1.0f};
const Vec4 kSidewalkTop{0.76f, 0.75f, 0.72f, 1.0f};
const Vec4 kKerb{0.6f, 0.6f, 0.58f, 1.0f};
constexpr float kMarkingLift = 0.03f; // paint above the asphalt, clear of its depth
constexpr float kLineWidth = 0.15f;
constexpr float kSidewalkBottom = -0.05f; // the ground's level

// A road's centre line by distance from its first waypoint, with the right axis of the
// waypoints blended in between, as the asphalt patches are laid out.
class CentreLine {
public:
    // along_ and rights_ get one entry per waypoint, so all three lists share an index. Repeated
    // waypoints give equal distances, which At has to cope with.
    explicit CentreLine(const std::vector<Vec3>& waypoints) : points_(waypoints) {
        float total = 0.0f;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            if (i > 0) total += glm::length(points_[i] - points_[i - 1]);
            along_.push_back(total);
            rights_.push_back(RightOf(WaypointForward(points_, i)));
        }
    }
    float Length() const { return along_.empty() ? 0.0f : along_.back(); }
    std::size_t Segments() const { return points_.size() < 2 ? 0 : points_.size() - 1; }
    float Start(std::size_t segment) const { return along_[segment]; }
    float End(std::size_t segment) const { return along_[segment + 1]; }

    // Needs at least two waypoints; PaintMarkings is called for no road with fewer. Distances
    // before the start or past the end give the end points. With waypoints at 0, 10 and 25 m, s =
    // 17.5 is halfway along the second segment.
    Vec3 At(float s, float offset) const {
        const std::size_t i = SegmentAt(s);
        const float length = along_[i + 1] - along_[i];
        const float t = length > 0.0f ? std::clamp((s - along_[i]) / length, 0.0f, 1.0f) : 0.0f;
        // A blend of two unit vectors is shorter than one, so without normalizing, offsets would
        // shrink in the middle of a bend.
        const Vec3 right = SafeNormalize(rights_[i] * (1.0f - t) + rights_[i + 1] * t);
        return points_[i] + (points_[i + 1] - points_[i]) * t + right * offset;
    }

private:
    // Finds the last waypoint at or before s. With waypoints at 0, 10 and 25 m, s = 10 gives
    // segment 1, while s = 25 would give 2 and is held back to 1, the last segment.
    std::size_t SegmentAt(float s) const {
        const auto it = std::upper_bound(along_.begin(), along_.end(), s);
        const std::size_t i = it == along_.begin() ? 0 : static_cast<std::size_t>(it - along_.begin()) - 1;
        return std::min(i, points_.size() - 2);
    }

    std::vector<Vec3> points_, rights_;
    std::vector<float> along_;
};

class MarkingPainter {
public:
    // Keeps references to both, so the line and the tiles must outlive the painter.
    MarkingPainter(const CentreLine& line, CityTiles& tiles) : line_(line), tiles_(tiles) {}

    // A strip `width` wide centred `offset` right of the centre line, from s0 to s1, broken at the
    // waypoints so it follows the road.
    void Strip(float s0, float s1, float offset, float width, const Vec4& color) {
        // With waypoints at 0, 10 and 25 m, a strip from 4 to 20 becomes 4 to 10 and 10 to 20.
        // Both pieces ask At for the same corners at 10, so they meet without a gap.
        for (std::size_t i = 0; i < line_.Segments(); ++i) {
            const float a = std::max(s0, line_.Start(i)), b = std::min(s1, line_.End(i));
            if (b - a > 0.01f) Piece(a, b, offset - width * 0.5f, offset + width * 0.5f, color);
        }
    }
    void Dashed(float s0, float s1, float offset, const Vec4& color) {
        constexpr float kDash = 3.0f, kGap = 6.0f;
        // Dashes start every 9 m from s0 and the last is cut at s1: from 0 to 20 they cover 0 to
        // 3, 9 to 12 and 18 to 20.
        for (float s = s0; s < s1; s += kDash + kGap) Strip(s, std::min(s + kDash, s1), offset, kLineWidth, color);
    }
    // A bar across the road at s, `depth` long, from one offset to another.
    void Across(float s, float depth, float from, float to, const Vec4& color) {
        // Sorting the offsets lets callers pass them from the centre outwards on either side, as
        // the stop line does with negative ones.
        Piece(s - depth * 0.5f, s + depth * 0.5f, std::min(from, to), std::max(from, to), color);
    }

private:
    void Piece(float a, float b, float left, float right, const Vec4& color) {
        const Vec3 lift(0.0f, kMarkingLift, 0.0f);
        const std::array<Vec3, 4> c = {line_.At(a, left) + lift, line_.At(b, left) + lift, line_.At(b, right) + lift,
                                       line_.At(a, right) + lift};
        std::array<Vec2, 4> uv;
        // Texture coordinates come from world x and z, so the texture runs on unbroken from piece
        // to piece.
        for (int i = 0; i < 4; ++i) uv[i] = Vec2(c[i].x, c[i].z) / kRoadTextureMetres;
        const Vec3 centre = (c[0] + c[2]) * 0.5f;
        // Flipped if it points down, so paint is lit from above whichever way the corners wind.
        const Vec3 normal = SafeNormalize(glm::cross(c[1] - c[0], c[3] - c[0]));
        tiles_.At({centre.x, centre.z}).streets.AddQuad(CityTiles::kRoad, c, uv, normal.y < 0 ? -normal : normal, color);
    }

    const CentreLine& line_;
    CityTiles& tiles_;
};

struct RoadEndMarks {
    float clear = 0.0f;  // distance from the end kept free of lane lines
    bool crossing = false;
};

RoadEndMarks EndMarks(const CityData& city, const std::map<std::string, const JunctionData*>& junctions,
                      const RoadData& road, const std::optional<RoadEndData>& end, bool last) {
    if (!end) return {last ? road.width * 0.5f : 0.0f, false}; // a dead end: the turning circle
    auto it = junctions.find(end->junction);
    // An end naming an unknown junction is treated as open: lines run right up to it and there is
    // no crossing.
    if (it == junctions.end()) return {};
    const JunctionData& j = *it->second;
    const float reach = JunctionPlateReach(city, j);
    // Two connected roads merely continue into each other, so a zebra needs three or more. The
    // extra 5.5 m makes room for it and the stop line: a reach of 8 m keeps the lane lines out of
    // the first 13.5 m.
    const bool crossing = j.connectPoints.size() >= 3 && road.kind != RoadKind::Highway;
    return {crossing ? reach + 5.5f : reach, crossing};
}

void PaintMarkings(const CityData& city, const std::map<std::string, const JunctionData*>& junctions,
                   const RoadData& road, CityTiles& tiles) {
    const CentreLine line(road.waypoints);
    MarkingPainter paint(line, tiles);
    const float half = road.width * 0.5f, length = line.Length();
    const RoadEndMarks first = EndMarks(city, junctions, road, road.first, false);
    const RoadEndMarks last = EndMarks(city, junctions, road, road.last, true);
    const float s0 = first.clear, s1 = length - last.clear;
    const bool twoLanes = LaneCount(road) == 2;
    const float m = road.first ? road.first->moreDistanceToCenter : 0.0f;

    // On a short road the kept-free ends can overlap, and then it gets no lane lines.
    if (s1 > s0) {
        if (twoLanes) {
            // At least 0.15 m from the centre, so the two yellow lines stay apart when m is 0.
            const float centre = std::max(0.15f, m * 0.5f);
            paint.Strip(s0, s1, -centre, kLineWidth * 0.8f, kYellow);
            paint.Strip(s0, s1, centre, kLineWidth * 0.8f, kYellow);
            // Between the inner lane (at m + 2.6) and the outer lane (at 1.25 m + 6.6).
            const float divider = 1.125f * m + 4.6f;
            // The divider is the mean of the two lanes: with m = 2 they lie at 4.6 and 9.1, and it
            // falls at 6.85.
            paint.Dashed(s0, s1, -divider, kWhite);
            paint.Dashed(s0, s1, divider, kWhite);
        } else {
            paint.Dashed(s0, s1, 0.0f, kWhite);
        }
        paint.Strip(s0, s1, -(half - 0.35f), kLineWidth, kWhite);
        paint.Strip(s0, s1, half - 0.35f, kLineWidth, kWhite);
    }
    // Zebra crossings just outside the junction, and a stop line where traffic arrives: at the
    // first end traffic comes driving towards decreasing indices, on the left of the waypoints.
    for (const bool atLast : {false, true}) {
        const RoadEndMarks& e = atLast ? last : first;
        // Skipped when the road is too short to hold this end's clear length twice.
        if (!e.crossing || length < 2.0f * e.clear) continue;
        // With a reach of 8 m and clear at 13.5, the bars lie 9 to 12 m from the end and the stop
        // line at 13, between the zebra and the start of the lane lines.
        const float near = e.clear - 4.5f, far = e.clear - 1.5f; // from the end
        const float a = atLast ? length - far : near, b = atLast ? length - near : far;
        // Bars 0.6 m wide with gaps as wide: a 12 m road gets nine, at offsets from -5 to 4.6.
        for (float off = -half + 1.0f; off <= half - 1.0f; off += 1.2f) paint.Strip(a, b, off, 0.6f, kWhite);
        const float stop = atLast ? length - e.clear + 0.5f : e.clear - 0.5f;
        const float side = atLast ? 1.0f : -1.0f;
        paint.Across(stop, 0.4f, side * 0.3f, side * (half - 0.3f), kWhite);
    }
}

// Fans out from the first corner, which suits convex outlines: five corners give three triangles.
// base must be read before the insert, as the mesh already holds other shapes.
void AddTriangleFan(CollisionMesh& mesh, const std::vector<Vec3>& outline) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), outline.begin(), outline.end());
    for (uint32_t i = 1; i + 1 < outline.size(); ++i) mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

// A quad drawn and collided with.
void SolidQuad(CityTiles::Tile& tile, const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv, const Vec3& normal,
               const Vec4& color) {
    tile.streets.AddQuad(CityTiles::kPaving, c, uv, normal, color);
    AddTriangleFan(tile.pavingCollider, {c[0], c[1], c[2], c[3]});
}

} // namespace

void AddRoads(const CityData& city, const RoadSurface& surface, CityTiles& tiles) {
    for (const RoadSurface::Patch& patch : surface.Patches()) {
        Vec3 centre(0.0f);
        for (const Vec3& p : patch.outline) centre += p;
        // Takes for granted that an outline has corners. The same tile then gets the drawn polygon
        // and its collision triangles, so they stay together.
        centre /= static_cast<float>(patch.outline.size());
        CityTiles::Tile& tile = tiles.At({centre.x, centre.z});
        tile.streets.AddGroundPolygon(CityTiles::kRoad, patch.outline, 1.0f / kRoadTextureMetres, kAsphalt);
        AddTriangleFan(tile.roadCollider, patch.outline);
    }
    std::map<std::string, const JunctionData*> junctions;
    // Holds pointers into city.junctions. If two junctions share a name, the later one wins.
    for (const JunctionData& j : city.junctions) junctions[j.name] = &j;
    for (const RoadData& road : city.roads)
        if (road.waypoints.size() >= 2) PaintMarkings(city, junctions, road, tiles);
}

void AddSidewalks(const CityData& city, CityTiles& tiles) {
    for (const SidewalkData& walk : city.sidewalks) {
        const auto& p = walk.path;
        if (p.size() < 2) continue;
        const float half = walk.width * 0.5f;
        std::vector<Vec3> side(p.size());
        // Half the width to the right at each waypoint. Neighbouring pieces use the same entry at
        // their shared point, so the tops and kerbs join up in bends.
        for (std::size_t i = 0; i < p.size(); ++i) side[i] = RightOf(WaypointForward(p, i)) * half;
        const Vec3 down(0.0f, kSidewalkBottom, 0.0f);
        float along = 0.0f;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const Vec3 a = p[i], b = p[i + 1];
            const float length = glm::length(b - a);
            CityTiles::Tile& tile = tiles.At({(a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f});
            const std::array<Vec3, 4> top = {a - side[i], b - side[i + 1], b + side[i + 1], a + side[i]};
            std::array<Vec2, 4> uv;
            for (int k = 0; k < 4; ++k) uv[k] = Vec2(top[k].x, top[k].z) / kPavingTextureMetres;
            SolidQuad(tile, top, uv, kUp, kSidewalkTop);
            // Kerbs on both long sides, down to the ground.
            const Vec3 forward = SafeNormalize(b - a);
            for (const float sign : {-1.0f, 1.0f}) {
                const Vec3 ta = a + side[i] * sign, tb = b + side[i + 1] * sign;
                const Vec3 ba(ta.x, down.y, ta.z), bb(tb.x, down.y, tb.z);
                const Vec3 out = SafeNormalize(glm::cross(kUp, forward)) * sign;
                // Height of the kerb above the ground level, used as its texture coordinate: a
                // path at y = 0.15 gives 0.2.
                const float h = ta.y - down.y;
                SolidQuad(tile, {ta, tb, bb, ba}, {Vec2(along, h), Vec2(along + length, h), Vec2(along + length, 0), Vec2(along, 0)},
                          out, kKerb);
            }
            // Carries the distance over to the next piece, so the kerb texture doesn't restart at
            // each waypoint.
            along += length;
        }
        // End caps.
        for (const bool atEnd : {false, true}) {
            const std::size_t i = atEnd ? p.size() - 1 : 0;
            // Points away from the walk at either end. The size check at the top guarantees the
            // neighbouring waypoint it reads.
            const Vec3 out = SafeNormalize(atEnd ? p[i] - p[i - 1] : p[0] - p[1]);
            const Vec3 l = p[i] - side[i], r = p[i] + side[i];
            // Chosen by the end point itself, so a cap can land in another tile than the piece it
            // closes.
            CityTiles::Tile& tile = tiles.At({p[i].x, p[i].z});
            SolidQuad(tile, {l, r, Vec3(r.x, down.y, r.z), Vec3(l.x, down.y, l.z)},
                      {Vec2(0, 0.2f), Vec2(walk.width, 0.2f), Vec2(walk.width, 0), Vec2(0, 0)}, out, kKerb);
        }
    }
}
