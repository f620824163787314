/*
 * Lays strips beside the roads wherever no asphalt gets in the way. BuildSidewalks takes the two
 * sides of a road in turn, ClearRuns walks along a side and probes cross-sections through Clear,
 * and MakeSidewalk turns each stretch found into a path with start points. Roads and surface must
 * be complete beforehand, as both are only read here.
 */
#include "tools/citygen/SidewalkBuilder.h"

#include "tools/citygen/RoadLine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kMinimumLength = 25.0f;

// True when the cross-section of the sidewalk at arc length s is clear of every asphalt.
bool Clear(const RoadLine& line, float s, float side, float inner, float width, const RoadSurface& surface) {
    for (const float t : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
        if (surface.Contains(line.Beside(s, side * (inner + width * t)))) return false;
    return true;
}

// The stretches [s0, s1] of a road side where a sidewalk fits, a metre clear of any asphalt.
std::vector<std::pair<float, float>> ClearRuns(const RoadLine& line, float side, float inner, float width,
                                               const RoadSurface& surface) {
    constexpr float kStep = 0.5f;
    std::vector<std::pair<float, float>> runs;
    // Negative means no stretch is open, which works since s starts at 0.
    float start = -1.0f;
    for (float s = 0.0f; s <= line.Length(); s += kStep) {
        const bool clear = Clear(line, s, side, inner, width, surface);
        if (clear && start < 0.0f) start = s;
        if ((!clear || s + kStep > line.Length()) && start >= 0.0f) {
            // A stretch ends at its last clear sample, one step back when the current one failed.
            const float end = clear ? s : s - kStep;
            // The length limit counts after a metre is trimmed from each end: clear samples from 0
            // to 27 leave 25 and yield the run 1 to 26.
            if (end - start - 2.0f >= kMinimumLength) runs.push_back({start + 1.0f, end - 1.0f});
            start = -1.0f;
        }
    }
    return runs;
}

} // namespace

SidewalkData MakeSidewalk(const RoadData& road, const RoadLine& line, float side, float s0, float s1,
                          std::string name, const CityParams& params) {
    const float inner = road.width * 0.5f, width = params.sidewalkWidth;
    SidewalkData walk;
    walk.name = std::move(name);
    walk.road = road.name;
    walk.width = width;
    // No piece of the path spans more than 10 m: a 35 m stretch gets 4 steps of 8.75 m, so 5 path
    // points.
    const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 10.0f)));
    for (int i = 0; i <= steps; ++i) {
        const float s = s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(steps);
        const glm::vec2 p = line.Beside(s, side * (inner + width * 0.5f));
        walk.path.push_back({p.x, line.Height(s) + kKerbHeight, p.y});
    }
    // Start points spread along the strip, walking alternately with and against the road.
    const int count = params.sidewalkPoints;
    for (int i = 0; i < count; ++i) {
        // The half offset centres each point in its share: 4 points on 40 m stand 5, 15, 25 and 35
        // m past s0.
        const float s = s0 + (s1 - s0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        glm::vec2 tangent;
        line.Point(s, &tangent);
        const glm::vec2 p = line.Beside(s, side * (inner + width - 0.8f));
        walk.points.push_back({{p.x, line.Height(s) + kKerbHeight, p.y}, YawDegrees(i % 2 ? -tangent : tangent)});
    }
    return walk;
}

void BuildSidewalks(CityData& city, const RoadSurface& surface, const CityParams& params) {
    const std::size_t roadCount = city.roads.size();
    for (std::size_t r = 0; r < roadCount; ++r) {
        const RoadData& road = city.roads[r];
        if (road.kind == RoadKind::Highway) continue;
        const RoadLine line(road);
        for (const float side : {1.0f, -1.0f}) {
            const auto runs = ClearRuns(line, side, road.width * 0.5f, params.sidewalkWidth, surface);
            for (std::size_t run = 0; run < runs.size(); ++run) {
                std::string name = road.name + (side > 0.0f ? " right" : " left");
                // Only later stretches of a side are numbered, starting from 2: "right", then
                // "right 2".
                if (run > 0) name.append(" ").append(std::to_string(run + 1));
                city.sidewalks.push_back(MakeSidewalk(road, line, side, runs[run].first, runs[run].second, std::move(name), params));
            }
        }
    }
}
