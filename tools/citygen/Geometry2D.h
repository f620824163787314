#pragma once
#include <glm/vec2.hpp>

#include <vector>

// Plane geometry on the ground (x, z) for laying out the city.
using Line2 = std::vector<glm::vec2>;

float Cross(glm::vec2 a, glm::vec2 b);
glm::vec2 Perpendicular(glm::vec2 direction); // the right-hand side: (d.y, -d.x)
float YawDegrees(glm::vec2 direction);        // 0 faces +z, 90 faces +x

float LineLength(const Line2& line);
// The point at arc length s (clamped) and the unit tangent there.
glm::vec2 PointAt(const Line2& line, float s, glm::vec2* tangent = nullptr);
// `segments` + 1 points at equal arc-length steps, ends included.
Line2 Resample(const Line2& line, int segments);
// The part between arc lengths s0 < s1.
Line2 SubLine(const Line2& line, float s0, float s1);
// The line moved sideways by `offset` (positive: to its right).
Line2 OffsetLine(const Line2& line, float offset);
Line2 QuadraticCurve(glm::vec2 a, glm::vec2 control, glm::vec2 b, int steps);

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
float SegmentDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);
bool InsidePolygon(const Line2& polygon, glm::vec2 p);
bool InsideConvex(const Line2& polygon, glm::vec2 p); // counter-clockwise polygons
float PolygonArea(const Line2& polygon);              // signed: positive counter-clockwise
// A convex (or nearly convex) counter-clockwise polygon with every edge moved inwards by d.
Line2 InsetPolygon(const Line2& polygon, float d);
glm::vec2 Centroid(const Line2& polygon);

// Corners of a rectangle centred at c with full size (x along its right, y along its forward),
// turned by yaw degrees; counter-clockwise.
Line2 RectangleCorners(glm::vec2 center, glm::vec2 size, float yaw);
// Separating-axis test for two convex polygons, counting polygons closer than `gap` as touching.
bool ConvexOverlap(const Line2& a, const Line2& b, float gap);
float ConvexSegmentDistance(const Line2& polygon, glm::vec2 a, glm::vec2 b);
