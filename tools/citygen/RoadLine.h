#pragma once
#include "game/world/CityData.h"
#include "tools/citygen/Geometry2D.h"

// A road's centre line on the ground, with the height of the road along it.
struct RoadLine {
    explicit RoadLine(const RoadData& road);

    float Length() const { return length; }
    glm::vec2 Point(float s, glm::vec2* tangent = nullptr) const { return PointAt(line, s, tangent); }
    float Height(float s) const;
    // The point `lateral` metres right of the centre line at arc length s (left when negative).
    glm::vec2 Beside(float s, float lateral) const;

    Line2 line;
    std::vector<float> heights;
    std::vector<float> stations; // arc length of each waypoint
    float length = 0.0f;
};
