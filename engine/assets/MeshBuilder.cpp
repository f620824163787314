/*
 * Builds triangle meshes for boxes, bevelled boxes, cylinders, extrusions, lathes and lofts, and
 * throws std::invalid_argument for parameters it cannot use. The simpler shapes append vertices
 * and triangles straight to the mesh; vertices have to come first, because a triangle's winding is
 * taken from their positions and normals. Loft instead collects loose triangles and face areas,
 * from which LoftMesh makes smoothed normals and one index range per material. FromDescription
 * reads a shape's fields, calls its builder and turns the builder's exception into a content
 * error.
 */
#include "engine/assets/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The three arrays grow together, so the returned index addresses position, normal and UV alike.
uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Emits a triangle wound so that it faces where its vertices' normals point; shapes can then list
// corners in whatever order is natural to them.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    // The cross product points to the side from which a, b, c run counter-clockwise. Corners
    // (0,0,0), (1,0,0), (0,1,0) give +Z; if their normals are all -Z, the dot product is -3 and b
    // and c are swapped. A product of 0 keeps the given order.
    const Vec3 facing = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const Vec3 wanted = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(facing, wanted) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat convex polygon with the given outward normal and UVs projected on its plane.
void AddFlatPolygon(MeshData& m, const std::vector<Vec3>& points, const Vec3& normal, const Vec3& extent) {
    // UVs: the two axes least aligned with the normal, scaled to the shape's extent.
    Vec3 a = glm::abs(normal);
    // Skips the axis on which the normal is largest, with ties going to x and then y. A normal of
    // (0.8, 0.6, 0) skips x, so u follows z and v follows y.
    int skip = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
    int u = skip == 0 ? 2 : 0, v = skip == 1 ? 2 : 1;
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    // The 0.5 relies on a shape centred on the origin: with an extent of 2, coordinates from -1 to
    // 1 become 0 to 1.
    for (const Vec3& p : points)
        AddVertex(m, p, normal, Vec2(p[u] / extent[u] + 0.5f, p[v] / extent[v] + 0.5f));
    // A fan around the first point, which fills the polygon only when it is convex. Four points
    // give (0, 1, 2) and (0, 2, 3).
    for (uint32_t i = 1; i + 1 < points.size(); ++i) AddTriangle(m, first, first + i, first + i + 1);
}

// The average of the corners. The list must not be empty, as its size is the divisor.
Vec3 Centroid(const std::vector<Vec3>& points) {
    Vec3 c(0.0f);
    for (const Vec3& p : points) c += p;
    return c / static_cast<float>(points.size());
}

void RequirePositive(float value, const char* what) {
    // The negated comparison refuses NaN as well, which value <= 0 would let through.
    if (!(value > 0.0f)) throw std::invalid_argument(std::string(what) + " must be above 0");
}

// The shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one.
// The square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<Vec2>& poly) {
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

// Twice the signed area of the triangle: positive when c lies left of the line from a to b, 0 when
// the three are in line.
float Cross2(const Vec2& a, const Vec2& b, const Vec2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear that touches
// another corner is not clipped.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon: triangles as index triples.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& poly) {
    // Holds indices of the corners not yet clipped, so the result refers to poly's own order
    // whatever has been removed.
    std::vector<uint32_t> left(poly.size());
    for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<uint32_t> out;
    // Each round removes one corner, so n points yield n - 2 triangles: five points give two ears
    // and the final three corners. Fewer than 3 points are not handled here, so callers check that
    // first.
    while (left.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i) {
            // The size is added before subtracting 1, because i is unsigned and would wrap at 0.
            uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vec2 &a = poly[ia], &b = poly[ib], &c = poly[ic];
            if (Cross2(a, b, c) <= 0) continue; // reflex or flat corner
            bool empty = true;
            for (uint32_t j : left)
                if (j != ia && j != ib && j != ic && InTriangle(poly[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A full pass without an ear means left can no longer shrink; without the throw the loop
        // would never end.
        if (!clipped) throw std::invalid_argument("the outline crosses itself");
    }
    out.insert(out.end(), left.begin(), left.end());
    return out;
}

} // namespace

// Makes four separate vertices for each of the six sides, 24 in all, so a corner shared by three
// sides can carry three flat normals.
MeshData MeshBuilder::Box(const Vec3& size) {
    // Testing the smallest side covers all three.
    RequirePositive(std::min({size.x, size.y, size.z}), "box size");
    MeshData m;
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            int b = (axis + 1) % 3, c = (axis + 2) % 3;
            std::vector<Vec3> pts;
            // The sign pairs go round the rectangle, not across it, because the fan in
            // AddFlatPolygon needs the corners in order.
            for (auto [sb, sc] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                Vec3 p;
                p[axis] = s * h[axis];
                p[b] = sb * h[b];
                p[c] = sc * h[c];
                pts.push_back(p);
            }
            Vec3 n(0.0f);
            n[axis] = s;
            AddFlatPolygon(m, pts, n, size);
        }
    return m;
}

// Puts together 6 shrunken sides, 12 chamfers and 8 corner triangles. Each vertex has one
// coordinate at the full half size h and the other two at the inset one, so neighbouring faces
// meet exactly. A side of 2 with a bevel of 0.25 gives 1 and 0.75.
MeshData MeshBuilder::BevelledBox(const Vec3& size, float bevel) {
    RequirePositive(std::min({size.x, size.y, size.z}), "box size");
    RequirePositive(bevel, "bevel");
    Vec3 h = size * 0.5f;
    // From half the smallest side on, the inset would be 0 or negative, and the sides would
    // collapse or turn over.
    if (bevel >= std::min({h.x, h.y, h.z})) throw std::invalid_argument("bevel must be below half the smallest side");
    Vec3 in = h - bevel;
    MeshData m;
    // Every face of this convex shape faces away from the centre: its centroid gives the normal.
    auto face = [&](const std::vector<Vec3>& pts) {
        // Only the first three points set the normal, so they must not lie in a line; a bevel
        // above 0 and a positive inset ensure this for the faces below.
        Vec3 n = glm::normalize(glm::cross(pts[1] - pts[0], pts[2] - pts[0]));
        if (glm::dot(n, Centroid(pts)) < 0.0f) n = -n;
        AddFlatPolygon(m, pts, n, size);
    };
    // Places each value by axis number, so one loop body can serve x, y and z.
    auto point = [](int a, float va, int b, float vb, int c, float vc) {
        Vec3 p;
        p[a] = va;
        p[b] = vb;
        p[c] = vc;
        return p;
    };
    const std::pair<float, float> square[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int a = 0; a < 3; ++a) {
        // Joining a only with the next axis b meets each pair of axes once. Three pairs with two
        // signs each way give the 12 chamfers without repeats.
        int b = (a + 1) % 3, c = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            std::vector<Vec3> side;
            for (auto [sb, sc] : square) side.push_back(point(a, sa * h[a], b, sb * in[b], c, sc * in[c]));
            face(side);
            // The chamfer between this side and the side of axis b, running along c.
            for (float sb : {-1.0f, 1.0f})
                face({point(a, sa * h[a], b, sb * in[b], c, -in[c]), point(a, sa * h[a], b, sb * in[b], c, in[c]),
                      point(a, sa * in[a], b, sb * h[b], c, in[c]), point(a, sa * in[a], b, sb * h[b], c, -in[c])});
        }
    }
    // Each corner triangle takes one vertex from each of the three sides that meet there and
    // closes the gap between their chamfers.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                face({{sx * h.x, sy * in.y, sz * in.z}, {sx * in.x, sy * h.y, sz * in.z}, {sx * in.x, sy * in.y, sz * h.z}});
    return m;
}

// The wall and the caps have vertices of their own, because their normals differ at the rim. The
// axis is Y and the centre is the origin.
MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
    RequirePositive(radius, "radius");
    RequirePositive(height, "height");
    if (segments < 3 || segments > kMaxSegments)
        throw std::invalid_argument("a cylinder needs 3 to " + std::to_string(kMaxSegments) + " segments");
    MeshData m;
    float hy = height * 0.5f;
    // Runs to segments inclusive: the last column repeats the first position but with u = 1.
    // Sharing the first column would squeeze the whole texture backwards into the last quad.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float angle = t * 2.0f * kPi;
        Vec3 n(std::cos(angle), 0.0f, std::sin(angle));
        AddVertex(m, n * radius + Vec3(0, -hy, 0), n, {t, 0.0f});
        AddVertex(m, n * radius + Vec3(0, hy, 0), n, {t, 1.0f});
        if (i > 0) {
            // Each column adds its bottom vertex and then its top one, so b and b + 1 are the
            // previous column and b + 2 and b + 3 the current one.
            uint32_t b = static_cast<uint32_t>(m.positions.size()) - 4;
            AddTriangle(m, b, b + 1, b + 3);
            AddTriangle(m, b, b + 3, b + 2);
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        Vec3 n(0, s, 0);
        uint32_t centre = AddVertex(m, {0, s * hy, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
            float c = std::cos(angle), sn = std::sin(angle);
            // Maps the cap's circle into the unit square around (0.5, 0.5), so the texture is cut
            // to a disc and not wrapped.
            AddVertex(m, {c * radius, s * hy, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        // Caps have no seam, so the modulo leads the last triangle back to the first rim vertex:
        // with 24 segments, i = 23 uses centre + 24 and centre + 1.
        for (int i = 0; i < segments; ++i)
            AddTriangle(m, centre, centre + 1 + static_cast<uint32_t>(i),
                        centre + 1 + static_cast<uint32_t>((i + 1) % segments));
    }
    return m;
}

// Cleans and orients the outline, then builds two caps from a single triangulation and one quad
// for each edge. The depth is centred on z = 0, while x and y stay as given.
MeshData MeshBuilder::Extrusion(const std::vector<Vec2>& outline, float depth) {
    RequirePositive(depth, "depth");
    std::vector<Vec2> poly;
    // Points within 1e-6 of the one before are dropped, since an edge without length has no
    // direction to take a side normal from.
    for (const Vec2& p : outline)
        if (poly.empty() || glm::distance(poly.back(), p) > 1e-6f) poly.push_back(p);
    // Handles an outline that repeats its first point at the end to close itself.
    if (poly.size() > 1 && glm::distance(poly.front(), poly.back()) <= 1e-6f) poly.pop_back();
    if (poly.size() < 3) throw std::invalid_argument("an outline needs at least 3 distinct points");
    float area = SignedArea(poly);
    if (std::fabs(area) < 1e-9f) throw std::invalid_argument("the outline encloses no area");
    // Both Triangulate and the side normals below depend on a counter-clockwise order.
    if (area < 0) std::reverse(poly.begin(), poly.end());

    Vec2 lo = poly[0], hi = poly[0];
    for (const Vec2& p : poly) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The lower bound keeps the division for the cap UVs away from 0.
    Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
    MeshData m;
    float hz = depth * 0.5f;
    std::vector<uint32_t> caps = Triangulate(poly);
    for (float s : {-1.0f, 1.0f}) {
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        // Each cap gets its own copy of the points, with UVs that span the outline's bounding box.
        // Both use the same triples; AddTriangle turns those of the cap facing -Z.
        for (const Vec2& p : poly) AddVertex(m, {p.x, p.y, s * hz}, {0, 0, s}, (p - lo) / span);
        for (size_t i = 0; i < caps.size(); i += 3) AddTriangle(m, first + caps[i], first + caps[i + 1], first + caps[i + 2]);
    }
    // Sides: one flat quad per edge; u runs along the perimeter.
    float perimeter = 0;
    for (size_t i = 0; i < poly.size(); ++i) perimeter += glm::distance(poly[i], poly[(i + 1) % poly.size()]);
    float run = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        // For a counter-clockwise outline above the edge (0,0) to (2,0), d is (1, 0) and the
        // normal (0, -1), which points down and out.
        Vec2 d = glm::normalize(q - p);
        Vec3 n(d.y, -d.x, 0.0f); // right of the edge: outside of a counter-clockwise outline
        // Each edge starts at the u where the last one ended, so the texture runs on round
        // corners: on a unit square the second edge covers 0.25 to 0.5.
        float u0 = run / perimeter;
        run += glm::distance(p, q);
        float u1 = run / perimeter;
        uint32_t b = AddVertex(m, {p.x, p.y, -hz}, n, {u0, 0});
        AddVertex(m, {p.x, p.y, hz}, n, {u0, 1});
        AddVertex(m, {q.x, q.y, hz}, n, {u1, 1});
        AddVertex(m, {q.x, q.y, -hz}, n, {u1, 0});
        AddTriangle(m, b, b + 1, b + 2);
        AddTriangle(m, b, b + 2, b + 3);
    }
    return m;
}

// Turns the profile about the Y axis, with x as the radius and y as the height. Each column holds
// one vertex per profile point, so point i of column j has index j * n + i.
MeshData MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments) {
    if (profile.size() < 2) throw std::invalid_argument("a lathe profile needs at least 2 points");
    if (segments < 3 || segments > kMaxSegments)
        throw std::invalid_argument("a lathe needs 3 to " + std::to_string(kMaxSegments) + " segments");
    for (const Vec2& p : profile)
        if (p.x < 0) throw std::invalid_argument("a lathe profile's radius cannot be negative");
    const size_t n = profile.size();
    std::vector<float> along(n, 0.0f);
    // Running length along the profile, used for v so that the texture follows distance and not
    // the number of points. Repeated points are allowed as long as the total is above 0.
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(profile[i - 1], profile[i]);
    if (along.back() <= 0) throw std::invalid_argument("the lathe profile has no length");

    MeshData m;
    // As in Cylinder, the first column is repeated at the end to carry u = 1.
    for (int j = 0; j <= segments; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(t * 2.0f * kPi), s = std::sin(t * 2.0f * kPi);
        for (size_t i = 0; i < n; ++i) {
            // The direction between both neighbours, or the one neighbour at an end, which smooths
            // the normals along the profile. The order of points picks the side: going up, (0, 1)
            // gives the normal (1, 0) away from the axis; going down, the normals and with them
            // the triangles face the axis.
            Vec2 tangent = profile[std::min(i + 1, n - 1)] - profile[i == 0 ? 0 : i - 1];
            Vec3 out = SafeNormalize(Vec3(tangent.y, -tangent.x, 0.0f)); // away from the axis, going up
            const Vec2& p = profile[i];
            AddVertex(m, {p.x * c, p.y, p.x * s}, {out.x * c, out.y, out.x * s}, {t, along[i] / along.back()});
        }
        if (j == 0) continue;
        uint32_t prev = static_cast<uint32_t>((j - 1) * static_cast<int>(n)), cur = prev + static_cast<uint32_t>(n);
        for (uint32_t i = 0; i + 1 < n; ++i) {
            // Rings of radius 0 collapse to a point: skip the degenerate half.
            if (profile[i].x > 0) AddTriangle(m, prev + i, cur + i, cur + i + 1);
            // This triangle has its edge on ring i + 1, the one above on ring i. For a cone with
            // the profile (1, 0), (0, 2) only the one above is made.
            if (profile[i + 1].x > 0) AddTriangle(m, prev + i, cur + i + 1, prev + i + 1);
        }
    }
    return m;
}

namespace {

// A triangle of a loft before its vertices are made: corners, their UVs, the face it belongs to.
struct LoftTriangle {
    Vec3 p[3];
    Vec2 uv[3];
    // Points outward, although the corners may be in either order: the vertex normals derived from
    // it decide the winding in AddTriangle.
    Vec3 faceNormal;
    size_t face; // the quad or cap it is part of
    int material;
};

std::tuple<long, long, long> PositionKey(const Vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Turns triangles into vertices and indices: one vertex per corner, its normal the average of the
// faces at that corner, weighted by their areas, with the same material and bending away by less
// than the smoothing angle.
MeshData LoftMesh(const std::vector<LoftTriangle>& tris, const std::vector<float>& faceAreas, float smoothAngle) {
    std::map<std::tuple<long, long, long>, std::vector<size_t>> atPosition;
    // With an angle of 0 the map stays empty and every corner keeps the flat normal of its
    // triangle.
    if (smoothAngle > 0)
        for (size_t t = 0; t < tris.size(); ++t)
            for (const Vec3& p : tris[t].p) atPosition[PositionKey(p)].push_back(t);
    // Normals are compared by cosine, which falls as the angle grows: 60 degrees gives 0.5, and a
    // dot product below that means they are further apart.
    const float minDot = std::cos(smoothAngle * kPi / 180.0f);
    int materials = 0;
    for (const LoftTriangle& t : tris) materials = std::max(materials, t.material + 1);

    MeshData m;
    // One pass per material keeps its indices together and makes the submesh number equal to the
    // material number. A number without triangles still gets an empty range, so materials 0 and 2
    // yield three submeshes.
    for (int material = 0; material < materials; ++material) {
        uint32_t first = static_cast<uint32_t>(m.indices.size());
        for (size_t t = 0; t < tris.size(); ++t) {
            const LoftTriangle& tri = tris[t];
            if (tri.material != material) continue;
            uint32_t v[3];
            for (int k = 0; k < 3; ++k) {
                Vec3 n = tri.faceNormal;
                if (smoothAngle > 0) {
                    Vec3 sum(0.0f);
                    std::vector<size_t> faces; // each face once, however many of its triangles meet here
                    for (size_t o : atPosition[PositionKey(tri.p[k])]) {
                        const LoftTriangle& other = tris[o];
                        if (other.material != material || glm::dot(other.faceNormal, tri.faceNormal) < minDot) continue;
                        if (std::find(faces.begin(), faces.end(), other.face) != faces.end()) continue;
                        faces.push_back(other.face);
                        // The weight is the area of the whole quad or cap, while the direction
                        // comes from the first of its triangles found here.
                        sum += other.faceNormal * faceAreas[other.face];
                    }
                    n = SafeNormalize(sum);
                }
                v[k] = AddVertex(m, tri.p[k], n, tri.uv[k]);
            }
            AddTriangle(m, v[0], v[1], v[2]);
        }
        m.submeshes.push_back({first, static_cast<uint32_t>(m.indices.size()) - first});
    }
    // A single range would cover all indices, so the list is left empty, as the other shapes leave
    // it.
    if (m.submeshes.size() == 1) m.submeshes.clear();
    return m;
}

} // namespace

// Checks the sections, completes them to full rings, spans a quad between each ring edge and its
// match in the next section, closes the ends with caps and hands the triangles to LoftMesh. Points
// correspond by index, which is why each section needs the same number.
MeshData MeshBuilder::Loft(const std::vector<LoftSection>& sections, const LoftOptions& options) {
    if (sections.size() < 2) throw std::invalid_argument("a loft needs at least 2 sections");
    const size_t n = sections[0].points.size();
    // The minimum of 2 also keeps the unsigned n - 2 below from wrapping.
    if (n < (options.mirror ? 2u : 3u)) throw std::invalid_argument("a loft section needs more points");
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].points.size() != n) throw std::invalid_argument("every loft section needs the same number of points");
        // Equal z values are allowed, so two sections in one plane can form a step.
        if (i > 0 && sections[i].z < sections[i - 1].z) throw std::invalid_argument("loft sections must be in order of z");
        if (options.mirror)
            for (const Vec2& p : sections[i].points)
                if (p.x < 0) throw std::invalid_argument("a mirrored loft's points cannot have a negative x");
    }
    // A mirrored path shares its first and last points with the other half: 4 given points make a
    // ring of 6 points and 6 edges, 3 of them given.
    const size_t ringEdges = options.mirror ? 2 * n - 2 : n;
    const size_t givenEdges = options.mirror ? n - 1 : n;
    auto checkMaterials = [&](const std::vector<int>& list) {
        if (!list.empty() && list.size() != givenEdges)
            throw std::invalid_argument("a loft needs one material per ring edge");
        for (int mat : list)
            if (mat < 0) throw std::invalid_argument("loft materials cannot be negative");
    };
    checkMaterials(options.edgeMaterials);
    for (const LoftSection& s : sections) checkMaterials(s.materials);
    if (options.capMaterial < 0) throw std::invalid_argument("loft materials cannot be negative");

    // Full rings, counter-clockwise seen from +Z; v around the ring; the material of each edge.
    std::vector<std::vector<Vec2>> rings;
    std::vector<std::vector<float>> vs;
    for (const LoftSection& s : sections) {
        std::vector<Vec2> ring = s.points;
        // Goes back from the last point but one to the second, so the two shared points are not
        // doubled: (0,0), (1,1), (0,2) gains only (-1,1).
        if (options.mirror)
            for (size_t j = n - 2; j >= 1; --j) ring.push_back({-s.points[j].x, s.points[j].y});
        rings.push_back(std::move(ring));
        // v: run along the path (the half path when mirrored), as a fraction.
        const size_t pathPoints = options.mirror ? n : n + 1;
        std::vector<float> run(pathPoints, 0.0f);
        // An unmirrored path returns to its first point through j % n, which is why it has n + 1
        // lengths and includes the closing edge.
        for (size_t j = 1; j < pathPoints; ++j) run[j] = run[j - 1] + glm::distance(s.points[j - 1], s.points[j % n]);
        std::vector<float> v(pathPoints);
        // A section shrunk to a point has no length to divide by, so its v values are spread
        // evenly by index.
        for (size_t j = 0; j < pathPoints; ++j) v[j] = run.back() > 0 ? run[j] / run.back() : float(j) / float(pathPoints - 1);
        if (options.mirror)
            for (size_t j = n - 2; j >= 1; --j) v.push_back(v[j]);
        vs.push_back(std::move(v));
    }
    // A clockwise ring (as written, unmirrored) is walked backwards: its edges' materials follow.
    bool reversed = false;
    // A mirrored path is not tested and reversed stays false, so it has to run from bottom to top
    // for the full ring to be counter-clockwise.
    if (!options.mirror) {
        float area = 0;
        // Summed over all sections, because one that is shrunk to a point has no winding of its
        // own.
        for (auto& ring : rings) area += SignedArea(ring);
        if (area == 0) throw std::invalid_argument("the loft encloses no area");
        reversed = area < 0;
    }
    auto edgeMaterial = [&](const LoftSection& s, size_t edge) {
        // A section's own list takes precedence over the common one; with both empty the material
        // is 0.
        const std::vector<int>& list = s.materials.empty() ? options.edgeMaterials : s.materials;
        if (list.empty()) return 0;
        // The mirrored half reuses the given edges in reverse: with 4 points, edge 3 maps to 2 and
        // edge 5 to 0.
        if (options.mirror) return list[edge < n - 1 ? edge : ringEdges - 1 - edge];
        return list[edge];
    };

    const float z0 = sections.front().z, length = sections.back().z - z0;
    auto u = [&](float z) { return length > 0 ? (z - z0) / length : 0.0f; };
    std::vector<LoftTriangle> tris;
    std::vector<float> faceAreas;
    // A triangle of the current face (faceAreas.back()); its normal is the face's for a flat cap.
    auto addTriangle = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua, const Vec2& ub, const Vec2& uc,
                           const Vec3& outward, int material) {
        Vec3 cross = glm::cross(b - a, c - a);
        float area = glm::length(cross) * 0.5f;
        // Drops triangles without area, such as half of a quad whose edge shrinks to a point;
        // their normal could not be computed.
        if (area < 1e-9f) return;
        // The cross product is as long as twice the area, so this makes it a unit vector.
        Vec3 normal = cross / (2.0f * area);
        if (glm::dot(normal, outward) < 0) normal = -normal;
        // The triangle joins the newest entry of faceAreas, so callers must push a 0 for each face
        // before adding its triangles.
        tris.push_back({{a, b, c}, {ua, ub, uc}, normal, faceAreas.size() - 1, material});
        faceAreas.back() += area;
    };
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const auto &r0 = rings[i], &r1 = rings[i + 1];
        const float za = sections[i].z, zb = sections[i + 1].z;
        for (size_t e = 0; e < ringEdges; ++e) {
            size_t j = e, k = (e + 1) % ringEdges;
            Vec3 a(r0[j], za), b(r0[k], za), c(r1[k], zb), d(r1[j], zb);
            // Outward: to the right of the edge in the ring's plane, from whichever section has it.
            Vec2 dir = r0[k] - r0[j];
            if (glm::length(dir) < 1e-6f) dir = r1[k] - r1[j];
            if (reversed) dir = -dir;
            Vec3 outward(dir.y, -dir.x, 0.0f);
            // The edge has no length in either section, so there is no surface to make.
            if (glm::length(outward) < 1e-6f) continue;
            // v of the closing edge of an unmirrored ring ends at 1, not back at 0.
            float vj0 = vs[i][j], vj1 = vs[i + 1][j];
            float vk0 = (!options.mirror && k == 0) ? 1.0f : vs[i][k], vk1 = (!options.mirror && k == 0) ? 1.0f : vs[i + 1][k];
            Vec2 ua(u(za), vj0), ub(u(za), vk0), uc(u(zb), vk1), ud(u(zb), vj1);
            size_t edge = reversed ? (2 * ringEdges - 2 - e) % ringEdges : e;
            int material = edgeMaterial(sections[i], edge);
            // Both halves of the quad share this entry, so smoothing counts them as one face.
            faceAreas.push_back(0.0f);
            addTriangle(a, b, c, ua, ub, uc, outward, material);
            addTriangle(a, c, d, ua, uc, ud, outward, material);
        }
    }
    // Caps: the end rings without their repeated points, triangulated, facing -Z and +Z.
    for (size_t end : {size_t(0), sections.size() - 1}) {
        std::vector<Vec2> ring;
        for (const Vec2& p : rings[end])
            if (ring.empty() || glm::distance(ring.back(), p) > 1e-6f) ring.push_back(p);
        while (ring.size() > 1 && glm::distance(ring.front(), ring.back()) <= 1e-6f) ring.pop_back();
        // An end that shrinks to a point or a line needs no cap.
        if (ring.size() < 3 || std::fabs(SignedArea(ring)) < 1e-9f) continue;
        // Triangulate needs a counter-clockwise ring, and an unmirrored section may have been
        // written clockwise.
        if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
        Vec2 lo = ring[0], hi = ring[0];
        for (const Vec2& p : ring) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
        const float z = sections[end].z;
        const Vec3 outward(0, 0, end == 0 ? -1.0f : 1.0f);
        // The whole cap is one face, however many triangles it takes.
        faceAreas.push_back(0.0f);
        std::vector<uint32_t> caps;
        try {
            caps = Triangulate(ring);
        } catch (const std::invalid_argument&) {
            // Points in a straight line with their neighbours can stall the ear clipping: without them.
            for (size_t j = 0; ring.size() > 3 && j < ring.size();) {
                // After an erase j stays, because the next point has moved into its place. At
                // least three points are kept.
                if (std::fabs(Cross2(ring[(j + ring.size() - 1) % ring.size()], ring[j], ring[(j + 1) % ring.size()])) < 1e-9f)
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(j));
                else
                    ++j;
            }
            // The indices now refer to the thinned ring, which the loop below reads. A second
            // failure goes on to the caller.
            caps = Triangulate(ring);
        }
        for (size_t t = 0; t < caps.size(); t += 3) {
            const Vec2 &a = ring[caps[t]], &b = ring[caps[t + 1]], &c = ring[caps[t + 2]];
            addTriangle(Vec3(a, z), Vec3(b, z), Vec3(c, z), (a - lo) / span, (b - lo) / span, (c - lo) / span, outward,
                        options.capMaterial);
        }
    }
    // Reached when each quad was dropped for lack of area and neither end got a cap.
    if (tris.empty()) throw std::invalid_argument("the loft has no surface");
    return LoftMesh(tris, faceAreas, options.smoothAngle);
}

namespace {

// Reads floats and tests for whole numbers itself, so 2.0 is accepted where a list of ints would
// refuse it. An absent key gives an empty list, which Loft takes as no materials given.
std::vector<int> ReadMaterials(FieldReader& r, std::string_view key) {
    std::vector<float> values;
    r.Read(key, values);
    std::vector<int> out;
    for (float v : values) {
        if (v != std::floor(v) || v < 0) r.Fail(key, "expected material numbers (0, 1, ...)");
        out.push_back(static_cast<int>(v));
    }
    return out;
}

} // namespace

// Reads the shape first and then only that shape's fields, so a field of another shape stays
// unread and is rejected once the caller runs Finish. Absent fields keep the defaults set here.
MeshData MeshBuilder::FromDescription(FieldReader& r) {
    std::string shape;
    r.Read("shape", shape);
    try {
        if (shape == "box" || shape == "bevelledBox") {
            Vec3 size(1.0f);
            float bevel = 0.1f;
            r.Read("size", size);
            // Returns before bevel is read, so a plain box does not accept that field.
            if (shape == "box") return Box(size);
            r.Read("bevel", bevel);
            return BevelledBox(size, bevel);
        }
        if (shape == "cylinder") {
            float radius = 0.5f, height = 1.0f;
            int segments = 24;
            r.Read("radius", radius);
            r.Read("height", height);
            r.Read("segments", segments);
            return Cylinder(radius, height, segments);
        }
        if (shape == "extrusion") {
            std::vector<Vec2> outline;
            float depth = 1.0f;
            // Without an outline the list stays empty, which Extrusion refuses.
            r.Read("outline", outline);
            r.Read("depth", depth);
            return Extrusion(outline, depth);
        }
        if (shape == "lathe") {
            std::vector<Vec2> profile;
            int segments = 24;
            r.Read("profile", profile);
            r.Read("segments", segments);
            return Lathe(profile, segments);
        }
        if (shape == "loft") {
            std::vector<LoftSection> sections;
            LoftOptions options;
            // Sections are collected in file order, which has to be the ascending z order that
            // Loft demands.
            r.ReadList("sections", [&](FieldReader& s) {
                LoftSection section;
                s.Read("z", section.z);
                s.Read("points", section.points);
                section.materials = ReadMaterials(s, "materials");
                sections.push_back(std::move(section));
            });
            r.Read("mirror", options.mirror);
            r.Read("smooth", options.smoothAngle);
            options.edgeMaterials = ReadMaterials(r, "materials");
            r.Read("capMaterial", options.capMaterial);
            return Loft(sections, options);
        }
    } catch (const std::invalid_argument& e) {
        // Puts the builder's message at the content's place, as in "/shape: lathe: a lathe profile
        // needs at least 2 points".
        r.Fail("shape", shape + ": " + e.what());
    }
    // An absent shape ends here too, as no name matches. Fail does not return, so no mesh has to
    // be returned after it.
    r.Fail("shape", "expected box, bevelledBox, cylinder, extrusion, lathe or loft");
}

} // namespace engine
