/*
 * Scatters trees by drawing random spots in a box and dropping those outside the wanted area or
 * too near an obstacle. Each planted tree becomes an obstacle for the next, so attempt counts are
 * upper limits, and the order of calls on the same obstacles affects the result.
 */
#include "tools/citygen/TreePlanter.h"

#include "tools/citygen/GenRandom.h"

#include <glm/common.hpp>

namespace {

constexpr float kCrown = 3.0f;     // trees keep this far from anything
constexpr float kQuayEdgeZ = -690.0f;

class Planter {
public:
    Planter(CityData& city, Obstacles& obstacles, GenRandom& random) : city_(city), obstacles_(obstacles), random_(random) {}

    // Tries `attempts` random spots inside the box; `allowed` filters them.
    template <class F> void Scatter(glm::vec2 lo, glm::vec2 hi, int attempts, float minHeight, float maxHeight, F allowed) {
        for (int i = 0; i < attempts; ++i) {
            const glm::vec2 p(random_.Uniform(lo.x, hi.x), random_.Uniform(lo.y, hi.y));
            // Drawn before the filter, so each attempt uses three random numbers whether or not a
            // tree is planted.
            const float height = random_.Uniform(minHeight, maxHeight);
            if (!allowed(p) || obstacles_.BlocksCircle(p, kCrown)) continue;
            city_.trees.push_back({{p.x, 0.0f, p.y}, height});
            obstacles_.AddCapsule(p, p, kCrown);
        }
    }

private:
    CityData& city_;
    Obstacles& obstacles_;
    GenRandom& random_;
};

void Bounds(const Line2& polygon, glm::vec2& lo, glm::vec2& hi) {
    // Needs at least one point in the polygon.
    lo = hi = polygon[0];
    for (const glm::vec2& p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

} // namespace

void PlantParkTrees(CityData& city, Obstacles& obstacles, const CityParams& params) {
    GenRandom random(params.seed, 41);
    Planter planter(city, obstacles, random);
    const std::vector<ParkData> parks = city.parks;
    for (const ParkData& park : parks) {
        glm::vec2 lo, hi;
        Bounds(park.area, lo, hi);
        // One attempt per 90 square metres: 9000 give 100, and less than 90 gives none.
        const int attempts = static_cast<int>(PolygonArea(park.area) / 90.0f);
        planter.Scatter(lo, hi, attempts, 8.0f, 16.0f, [&](glm::vec2 p) { return InsidePolygon(park.area, p); });
    }
}

void PlantYardsAndWoods(CityData& city, Obstacles& obstacles, const Line2& ringLoop, const CityParams& params) {
    GenRandom random(params.seed, 43);
    Planter planter(city, obstacles, random);
    planter.Scatter(city.boundsMin, city.boundsMax, 2000, 6.0f, 12.0f,
                    [&](glm::vec2 p) { return InsidePolygon(ringLoop, p); });
    const glm::vec2 lo = city.boundsMin + 2.0f, hi = city.boundsMax - 2.0f;
    const float hectares = (hi.x - lo.x) * (hi.y - lo.y) / 10000.0f;
    // Counted over the whole box, town included; attempts inside the ring are dropped, not moved
    // outside.
    const int attempts = static_cast<int>(hectares * params.forestTreesPerHectare);
    planter.Scatter(lo, hi, attempts, 9.0f, 20.0f, [&](glm::vec2 p) {
        return !InsidePolygon(ringLoop, p) && p.y > kQuayEdgeZ && !InsidePolygon(city.sea.shore, p);
    });
}
