/*
 * Fills the frontage of the roads with building footprints wherever the ground is still free.
 * PlaceBuildings walks along both sides of a road, takes size ranges from DistrictAt, turns a try
 * into a rotated rectangle and asks the obstacles about it; Dress then sets height and style. An
 * accepted footprint goes straight back into the obstacles, so roads early in the city's list
 * claim ground before later ones. One random stream feeds sizes and styles alike, so adding or
 * reordering a draw changes the buildings that follow.
 */
#include "tools/citygen/BuildingPlacer.h"

#include "tools/citygen/GenRandom.h"
#include "tools/citygen/RoadLine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

struct Range {
    float low, high;
};

// What is built in one part of town.
struct District {
    // Metres, and the constants below rely on this field order. The gap is left along the street
    // after a building; the setback lies between the kerb line and the front.
    Range width, depth, gap, setback;
};

constexpr District kTowers{{22, 40}, {20, 36}, {0, 3}, {1, 2}};
constexpr District kMidtown{{16, 30}, {14, 28}, {1, 4}, {1, 3}};
constexpr District kHouses{{10, 18}, {10, 16}, {3, 8}, {3, 7}};
constexpr District kQuay{{30, 60}, {20, 40}, {4, 10}, {4, 8}};
constexpr District kRail{{25, 50}, {20, 36}, {3, 8}, {3, 6}};

const glm::vec2 kDowntown(130.0f, -40.0f);
constexpr float kDowntownRadius = 300.0f, kMidtownRadius = 560.0f;
constexpr float kQuayZ = -600.0f, kRailDistrictZ = 640.0f;

// Takes world x and z, so p.y is z. Returns a reference to one of the constants above, which Dress
// needs. For example (130, 300) is 340 m from downtown, so it is midtown.
const District& DistrictAt(glm::vec2 p) {
    if (p.y < kQuayZ) return kQuay;
    if (p.y > kRailDistrictZ) return kRail;
    const float d = glm::length(p - kDowntown);
    if (d < kDowntownRadius) return kTowers;
    if (d < kMidtownRadius) return kMidtown;
    return kHouses;
}

float Pick(GenRandom& random, Range r) { return random.Uniform(r.low, r.high); }

// Height and style for a building standing at p.
void Dress(GenRandom& random, glm::vec2 p, const District& district, BuildingData& b) {
    // Districts are told apart by address, so passing a copy of one would end in the last branch
    // and produce houses or flats.
    if (&district == &kQuay) {
        b.height = random.Uniform(8.0f, 14.0f);
        b.style = "warehouse";
    } else if (&district == &kRail) {
        b.height = random.Uniform(7.0f, 16.0f);
        b.style = "industrial";
    } else if (&district == &kTowers) {
        // The district was chosen at a probe point, so p itself may lie beyond the radius; without
        // the clamp, pow would get a negative base and return NaN. At the centre heights run from
        // 85 to 140 m, at half the radius from about 49 to 69 m.
        const float centrality = std::clamp(1.0f - glm::length(p - kDowntown) / kDowntownRadius, 0.0f, 1.0f);
        b.height = 30.0f + 110.0f * std::pow(centrality, 1.5f) * random.Uniform(0.5f, 1.0f);
        b.style = b.height > 60.0f ? "tower" : "office";
    } else if (&district == &kMidtown) {
        const float roll = random.Uniform(0.0f, 1.0f);
        b.style = roll < 0.6f ? "apartment" : roll < 0.85f ? "office" : "shop";
        b.height = b.style == "shop" ? random.Uniform(6.0f, 10.0f) : random.Uniform(12.0f, 36.0f);
    } else {
        const bool flats = random.Chance(0.3f);
        b.style = flats ? "apartment" : "house";
        b.height = flats ? random.Uniform(12.0f, 20.0f) : random.Uniform(6.0f, 12.0f);
    }
    b.variant = random.Int(0, 4);
}

} // namespace

void PlaceBuildings(CityData& city, Obstacles& obstacles, const Line2& ringLoop, const CityParams& params) {
    GenRandom random(params.seed, 23);
    const glm::vec2 lo = city.boundsMin + 5.0f, hi = city.boundsMax - 5.0f;
    const std::size_t roadCount = city.roads.size();
    for (std::size_t r = 0; r < roadCount; ++r) {
        const RoadData& road = city.roads[r];
        const RoadLine line(road);
        // Distance from the centreline to where setbacks begin. The 6 m beside a highway just
        // clears the 5 m band that MarkGround blocks there.
        const float kerb = road.width * 0.5f + (road.kind == RoadKind::Highway ? 6.0f : params.sidewalkWidth);
        // Row 1 adds the district's greatest depth plus 6 m to its setback. Houses in front reach
        // at most 7 + 16 = 23 m behind the kerb line, while the second row starts at 16 + 6 + 3 =
        // 25 m.
        for (const int row : {0, 1})
        for (const float side : {1.0f, -1.0f}) {
            float s = 6.0f;
            while (s < line.Length() - 6.0f) {
                glm::vec2 tangent;
                const glm::vec2 probe = line.Beside(s, side * (kerb + 15.0f));
                const District& district = DistrictAt(probe);
                float width = Pick(random, district.width), depth = Pick(random, district.depth);
                const float gap = Pick(random, district.gap);
                // The second row stands behind the first, in the yard.
                const float setback = Pick(random, district.setback) + (row ? district.depth.high + 6.0f : 0.0f);
                bool placed = false;
                for (int attempt = 0; attempt < 3 && !placed; ++attempt) {
                    // Shrinking is cumulative: a blocked 25 x 30 m building is retried as 25 x 18,
                    // then as 15 x 18. Neither side is cut below 8 m.
                    if (attempt == 1) depth = std::max(8.0f, depth * 0.6f);
                    if (attempt == 2) width = std::max(8.0f, width * 0.6f);
                    const glm::vec2 at = line.Point(s + width * 0.5f, &tangent);
                    const glm::vec2 out = Perpendicular(tangent) * side;
                    const glm::vec2 centre = at + out * (kerb + setback + depth * 0.5f);
                    // Leaving the bounds or the ring gives up this spot at once; a blocked
                    // footprint goes on to the next smaller size instead.
                    if (centre.x < lo.x || centre.y < lo.y || centre.x > hi.x || centre.y > hi.y) break;
                    // Inside the ring road, or on the quay and the piers beyond it.
                    if (!InsidePolygon(ringLoop, centre) && centre.y > -690.0f) break;
                    const float yaw = YawDegrees(-out); // the front faces the street
                    const Line2 footprint = RectangleCorners(centre, {width, depth}, yaw);
                    if (obstacles.Blocks(footprint, 0.8f)) continue;
                    BuildingData b;
                    b.center = centre;
                    b.size = {width, depth};
                    b.yaw = yaw;
                    Dress(random, centre, district, b);
                    city.buildings.push_back(std::move(b));
                    obstacles.AddConvex(footprint);
                    placed = true;
                }
                // Uses the width after any shrinking. A failed spot moves on by just 4 m and draws
                // new sizes there, which also guarantees that the loop ends.
                s += placed ? width + gap : 4.0f;
            }
        }
    }
}
