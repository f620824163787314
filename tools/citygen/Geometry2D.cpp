/*
 * Measures, cuts and offsets lines and tests polygons for containment and overlap, with functions
 * that keep no state. One sign convention ties them together: Cross is positive when b lies to the
 * left of a, Perpendicular points right, and so the inside of a counter-clockwise polygon lies
 * left of its edges; InsideConvex, PolygonArea and InsetPolygon depend on that. Resample and
 * SubLine build on PointAt, and the segment distances come down to DistanceToSegment.
 */
#include "tools/citygen/Geometry2D.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegrees = 57.29577951308232f;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec2 Perpendicular(glm::vec2 d) { return {d.y, -d.x}; }

float YawDegrees(glm::vec2 d) {
    float yaw = std::atan2(d.x, d.y) * kDegrees;
    if (yaw < 0.0f) yaw += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, so the result is folded
    // back to stay below a full turn.
    return yaw >= 360.0f ? yaw - 360.0f : yaw;
}

float LineLength(const Line2& line) {
    float length = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) length += glm::length(line[i] - line[i - 1]);
    return length;
}

glm::vec2 PointAt(const Line2& line, float s, glm::vec2* tangent) {
    float left = std::max(0.0f, s);
    for (std::size_t i = 1; i < line.size(); ++i) {
        const glm::vec2 d = line[i] - line[i - 1];
        const float length = glm::length(d);
        if (length <= 0.0f) continue;
        // The last segment takes whatever is left, which clamps s at the end. On (0,0), (10,0),
        // (10,10) with s = 14, the first segment uses up 10 and the remaining 4 gives (10,4).
        if (left <= length || i + 1 == line.size()) {
            if (tangent) *tangent = d / length;
            return line[i - 1] + d * (std::min(left, length) / length);
        }
        left -= length;
    }
    // Reached with fewer than two points, or past the end when the last segment has no length; the
    // tangent is then a fixed +z.
    if (tangent) *tangent = {0.0f, 1.0f};
    return line.empty() ? glm::vec2(0.0f) : line.back();
}

Line2 Resample(const Line2& line, int segments) {
    const float length = LineLength(line);
    Line2 out;
    for (int i = 0; i <= segments; ++i) out.push_back(PointAt(line, length * static_cast<float>(i) / static_cast<float>(segments)));
    // Puts the exact end points in place of the computed ones; the line must not be empty and
    // `segments` must be at least 1.
    out.front() = line.front();
    out.back() = line.back();
    return out;
}

Line2 SubLine(const Line2& line, float s0, float s1) {
    Line2 out{PointAt(line, s0)};
    float at = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        at += glm::length(line[i] - line[i - 1]);
        // Strict on both sides, so a vertex exactly at s0 or s1 is not added twice.
        if (at > s0 && at < s1) out.push_back(line[i]);
    }
    out.push_back(PointAt(line, s1));
    return out;
}

Line2 OffsetLine(const Line2& line, float offset) {
    Line2 out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const glm::vec2 a = line[i == 0 ? 0 : i - 1];
        const glm::vec2 b = line[i + 1 == line.size() ? i : i + 1];
        // The direction runs from the previous to the next point, or along the single segment at
        // an end; if those two points coincide, normalize has no valid result.
        const glm::vec2 d = glm::normalize(b - a);
        out.push_back(line[i] + Perpendicular(d) * offset);
    }
    return out;
}

Line2 QuadraticCurve(glm::vec2 a, glm::vec2 control, glm::vec2 b, int steps) {
    Line2 out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        out.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
    }
    return out;
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment; a segment without length counts as the
    // point a.
    const float t = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float SegmentDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    // The segments cross when each has its ends strictly on opposite sides of the other. Touching
    // or collinear ones fail this test and get their distance from the end points below.
    if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f)))
        return 0.0f;
    return std::min({DistanceToSegment(a, c, d), DistanceToSegment(b, c, d), DistanceToSegment(c, a, b),
                     DistanceToSegment(d, a, b)});
}

bool InsidePolygon(const Line2& polygon, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        // The half-open comparison counts a vertex shared by two edges once and skips level edges,
        // so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool InsideConvex(const Line2& polygon, glm::vec2 p) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (Cross(b - a, p - a) < 0.0f) return false;
    }
    return true;
}

float PolygonArea(const Line2& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return area * 0.5f;
}

Line2 InsetPolygon(const Line2& polygon, float d) {
    const std::size_t n = polygon.size();
    Line2 out;
    for (std::size_t i = 0; i < n; ++i) {
        // Intersect the inward-moved edges ending and starting at vertex i.
        const glm::vec2 p0 = polygon[(i + n - 1) % n], p1 = polygon[i], p2 = polygon[(i + 1) % n];
        const glm::vec2 e0 = glm::normalize(p1 - p0), e1 = glm::normalize(p2 - p1);
        const glm::vec2 a = p0 - Perpendicular(e0) * d; // left of a counter-clockwise edge is inside
        const glm::vec2 b = p1 - Perpendicular(e1) * d;
        const float denominator = Cross(e0, e1);
        // Nearly parallel edges have no usable intersection, so the vertex just moves straight in.
        if (std::abs(denominator) < 1e-6f) {
            out.push_back(p1 - Perpendicular(e1) * d);
            continue;
        }
        // With the square (0,0), (10,0), (10,10), (0,10) and d = 1, vertex (0,0) has a = (1,10)
        // and b = (0,1); t = 9 leads to (1,1).
        const float t = Cross(b - a, e1) / denominator;
        out.push_back(a + e0 * t);
    }
    return out;
}

glm::vec2 Centroid(const Line2& polygon) {
    glm::vec2 sum(0.0f);
    for (const glm::vec2& p : polygon) sum += p;
    return sum / static_cast<float>(polygon.size());
}

Line2 RectangleCorners(glm::vec2 center, glm::vec2 size, float yaw) {
    const float r = yaw / kDegrees;
    const glm::vec2 forward(std::sin(r), std::cos(r));
    const glm::vec2 right = Perpendicular(forward);
    const glm::vec2 hx = right * (size.x * 0.5f), hz = forward * (size.y * 0.5f);
    return {center - hx - hz, center + hx - hz, center + hx + hz, center - hx + hz};
}

bool ConvexOverlap(const Line2& a, const Line2& b, float gap) {
    for (const Line2* shape : {&a, &b}) {
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const glm::vec2 e = (*shape)[(i + 1) % shape->size()] - (*shape)[i];
            // Unit length makes the projections true distances, so `gap` can be added to them.
            const glm::vec2 axis = glm::normalize(glm::vec2(-e.y, e.x));
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (const glm::vec2& p : a) {
                amin = std::min(amin, glm::dot(p, axis));
                amax = std::max(amax, glm::dot(p, axis));
            }
            for (const glm::vec2& p : b) {
                bmin = std::min(bmin, glm::dot(p, axis));
                bmax = std::max(bmax, glm::dot(p, axis));
            }
            if (amax + gap <= bmin || bmax + gap <= amin) return false;
        }
    }
    return true;
}

float ConvexSegmentDistance(const Line2& polygon, glm::vec2 a, glm::vec2 b) {
    // A segment wholly inside crosses no edge, so its ends are tested first.
    if (InsideConvex(polygon, a) || InsideConvex(polygon, b)) return 0.0f;
    float best = 1e30f;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        best = std::min(best, SegmentDistance(a, b, polygon[i], polygon[(i + 1) % polygon.size()]));
    return best;
}
