/*
 * Covers the roads with flat-sided convex patches, used both to test whether a point is on the
 * road and to produce a mesh. The constructor adds a quad per road segment, a circle at each road
 * end without a last connect point and a plate per junction, then builds the grid, which needs the
 * finished patch list. AddPatch brings outlines to one winding, on which the inside test and the
 * triangles rely. Contains works in x and z only, so height plays no part in it.
 */
#include "game/world/RoadSurface.h"

#include "game/world/RoadGeometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// Positive when b lies to the left of the line from o to a, with x right and z up; its size is the
// distance from that line times the length of o to a.
float Cross2(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

// Shoelace sum over x and z, positive for a counter-clockwise outline.
float SignedArea(const std::vector<glm::vec3>& outline) {
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec3& a = outline[i];
        const glm::vec3& b = outline[(i + 1) % outline.size()];
        area += a.x * b.z - b.x * a.z;
    }
    return area * 0.5f;
}

// Counter-clockwise hull (x right, z up) of points on one level, by the monotone chain.
std::vector<glm::vec3> ConvexHull(std::vector<glm::vec3> points) {
    std::sort(points.begin(), points.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    // Too few points for a hull come back as they are, merely sorted.
    if (points.size() < 3) return points;
    std::vector<glm::vec3> hull(2 * points.size());
    std::size_t k = 0;
    // Builds the lower chain from left to right. Popping on zero as well as on right turns drops
    // collinear and repeated points.
    for (const glm::vec3& p : points) {
        while (k >= 2 && Cross2(Flat(hull[k - 2]), Flat(hull[k - 1]), Flat(p)) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The upper chain runs back from the last point but one; t keeps it from popping the end of
    // the lower chain.
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        const glm::vec3& p = points[i];
        while (k >= t && Cross2(Flat(hull[k - 2]), Flat(hull[k - 1]), Flat(p)) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The upper chain ends on the starting point again, so that copy is cut off.
    hull.resize(k - 1);
    return hull;
}

// Patches are convex and counter-clockwise; a point on a shared edge belongs to both patches,
// so that no point falls between two of them.
bool InsideConvex(const std::vector<glm::vec3>& outline, glm::vec2 p) {
    constexpr float kTolerance = 1e-3f; // metres
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = Flat(outline[i]), b = Flat(outline[(i + 1) % outline.size()]);
        const float length = glm::length(b - a);
        // The cross product is distance times edge length, so scaling the tolerance by length
        // allows the same millimetre outside every edge. Zero-length edges have no side and are
        // skipped.
        if (length > 0.0f && Cross2(a, b, p) < -kTolerance * length) return false;
    }
    return true;
}

const RoadData* FindRoad(const CityData& city, const std::string& name) {
    for (const RoadData& road : city.roads)
        if (road.name == name) return &road;
    return nullptr;
}

// A point `distance` metres along a road from one of its ends, with the road's right axis there.
struct RoadStation {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};

// Walks segment by segment, spending the distance. With segments of 10 m and 20 m, 12 m leaves 2 m
// for the second, so t is 0.1. A distance past the far end gives the last waypoint reached. The
// right axis follows increasing indices even when walking from the last end.
RoadStation StationFromEnd(const RoadData& road, RoadEnd end, float distance) {
    const auto& w = road.waypoints;
    const std::size_t n = w.size();
    RoadStation station;
    if (n == 0) return station;
    const std::size_t start = end == RoadEnd::First ? 0 : n - 1;
    station.position = w[start];
    station.right = RightOf(WaypointForward(w, start));
    float left = distance;
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t a = end == RoadEnd::First ? step - 1 : n - step;
        const std::size_t b = end == RoadEnd::First ? step : n - 1 - step;
        const float length = glm::length(w[b] - w[a]);
        if (left <= length && length > 0.0f) {
            const float t = left / length;
            station.position = w[a] + (w[b] - w[a]) * t;
            // Blending the two axes turns the edge gradually between waypoints; the blend is
            // shorter than 1 at a bend, hence the normalize.
            station.right = glm::normalize(RightOf(WaypointForward(w, a)) * (1.0f - t) + RightOf(WaypointForward(w, b)) * t);
            return station;
        }
        left -= length;
        station.position = w[b];
        station.right = RightOf(WaypointForward(w, b));
    }
    return station;
}

} // namespace

// Half the widest listed road plus 1: widths of 8 and 12 give 7. Roads that are not found do not
// count.
float JunctionPlateReach(const CityData& city, const JunctionData& junction) {
    float widest = 0.0f;
    for (const RoadEndRef& ref : junction.connectPoints)
        if (const RoadData* road = FindRoad(city, ref.road)) widest = std::max(widest, road->width * 0.5f);
    return widest + 1.0f;
}

RoadSurface::RoadSurface(const CityData& city) {
    for (const RoadData& road : city.roads) {
        const float half = road.width * 0.5f;
        const auto& w = road.waypoints;
        // Written as i + 1 < size so that an empty road does not wrap the unsigned subtraction.
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            const glm::vec3 ra = RightOf(WaypointForward(w, i)) * half;
            const glm::vec3 rb = RightOf(WaypointForward(w, i + 1)) * half;
            // Neighbouring quads use the same right axis at their common waypoint, so they share
            // that edge and leave no gap at bends.
            AddPatch({w[i] - ra, w[i + 1] - rb, w[i + 1] + rb, w[i] + ra}, road.kind);
        }
        if (!road.last && w.size() >= 2) AddTurningCircle(road);
    }
    for (const JunctionData& junction : city.junctions) AddJunctionPlate(city, junction);
    BuildGrid();
}

void RoadSurface::AddPatch(std::vector<glm::vec3> outline, RoadKind kind) {
    const float area = SignedArea(outline);
    // Outlines with almost no area, such as those from coincident waypoints, are dropped.
    if (std::abs(area) < 1e-4f) return;
    if (area < 0.0f) std::reverse(outline.begin(), outline.end());
    glm::vec2 lo(outline[0].x, outline[0].z), hi = lo;
    for (const glm::vec3& p : outline) {
        lo = glm::min(lo, Flat(p));
        hi = glm::max(hi, Flat(p));
    }
    // The bounds are taken before the outline is moved away. The three vectors grow together, so
    // one index serves them all.
    patches_.push_back({std::move(outline), kind});
    minimum_.push_back(lo);
    maximum_.push_back(hi);
}

void RoadSurface::AddJunctionPlate(const CityData& city, const JunctionData& junction) {
    const float reach = JunctionPlateReach(city, junction);
    std::vector<glm::vec3> points;
    RoadKind kind = RoadKind::Lane;
    for (const RoadEndRef& ref : junction.connectPoints) {
        const RoadData* road = FindRoad(city, ref.road);
        if (!road || road->waypoints.size() < 2) continue;
        // The plate takes the highest RoadKind among its roads, so the order of the enum's values
        // matters here.
        kind = std::max(kind, road->kind);
        const float half = road->width * 0.5f;
        // Both edges are sampled at the road's end and again at the plate's reach, so the plate
        // overlaps the start of each road.
        for (const float along : {0.0f, reach}) {
            const RoadStation s = StationFromEnd(*road, ref.end, along);
            points.push_back(s.position + s.right * half);
            points.push_back(s.position - s.right * half);
        }
    }
    if (points.size() < 3) return;
    // The hull looks at x and z only; putting all points at the junction's height keeps the plate
    // level.
    for (glm::vec3& p : points) p.y = junction.position.y;
    AddPatch(ConvexHull(std::move(points)), kind);
}

void RoadSurface::AddTurningCircle(const RoadData& road) {
    const glm::vec3 centre = road.waypoints.back();
    // Wider than the road itself: an 8 m road has edges 4 m from its centre line and a circle of
    // radius 6 m.
    const float radius = road.width * 0.75f;
    std::vector<glm::vec3> outline;
    constexpr int kSides = 16;
    for (int i = 0; i < kSides; ++i) {
        const float a = static_cast<float>(i) * 6.283185307179586f / kSides;
        outline.push_back(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius);
    }
    AddPatch(std::move(outline), road.kind);
}

void RoadSurface::BuildGrid() {
    if (patches_.empty()) return;
    glm::vec2 lo = minimum_[0], hi = maximum_[0];
    for (std::size_t i = 0; i < patches_.size(); ++i) {
        lo = glm::min(lo, minimum_[i]);
        hi = glm::max(hi, maximum_[i]);
    }
    gridOrigin_ = lo;
    // The extra column and row hold points lying exactly on the far edge.
    columns_ = static_cast<int>((hi.x - lo.x) / kCellSize) + 1;
    rows_ = static_cast<int>((hi.y - lo.y) / kCellSize) + 1;
    cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
    for (std::size_t i = 0; i < patches_.size(); ++i) {
        // Offsets from the overall minimum are never negative, so truncation rounds down. A patch
        // is entered in each cell its bounding box touches, which lets Contains look in a single
        // cell.
        const int c0 = static_cast<int>((minimum_[i].x - lo.x) / kCellSize);
        const int c1 = static_cast<int>((maximum_[i].x - lo.x) / kCellSize);
        const int r0 = static_cast<int>((minimum_[i].y - lo.y) / kCellSize);
        const int r1 = static_cast<int>((maximum_[i].y - lo.y) / kCellSize);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells_[static_cast<std::size_t>(r) * columns_ + c].push_back(static_cast<std::uint32_t>(i));
    }
}

bool RoadSurface::Contains(glm::vec2 point) const {
    if (cells_.empty()) return false;
    const float fc = (point.x - gridOrigin_.x) / kCellSize;
    const float fr = (point.y - gridOrigin_.y) / kCellSize;
    // Tested before the casts, since -0.5 would truncate to 0 and land in a cell of the grid.
    if (fc < 0.0f || fr < 0.0f || fc >= static_cast<float>(columns_) || fr >= static_cast<float>(rows_)) return false;
    const auto& cell = cells_[static_cast<std::size_t>(fr) * columns_ + static_cast<std::size_t>(fc)];
    for (const std::uint32_t i : cell) {
        if (point.x < minimum_[i].x || point.y < minimum_[i].y || point.x > maximum_[i].x || point.y > maximum_[i].y) continue;
        if (InsideConvex(patches_[i].outline, point)) return true;
    }
    return false;
}

void RoadSurface::AppendTriangles(std::vector<float>& vertices, std::vector<int>& indices) const {
    for (const Patch& patch : patches_) {
        // Indices start after the vertices already in the buffer, three floats each, so several
        // surfaces can share one mesh.
        const int base = static_cast<int>(vertices.size() / 3);
        for (const glm::vec3& p : patch.outline) {
            vertices.push_back(p.x);
            vertices.push_back(p.y);
            vertices.push_back(p.z);
        }
        // A fan around the first corner, valid because patches are convex: a quad at base 0 gives
        // 0, 2, 1 and 0, 3, 2.
        for (int i = 1; i + 1 < static_cast<int>(patch.outline.size()); ++i) {
            // Counter-clockwise from above is clockwise for (b - a) x (c - a) with Y up: swap.
            indices.push_back(base);
            indices.push_back(base + i + 1);
            indices.push_back(base + i);
        }
    }
}
