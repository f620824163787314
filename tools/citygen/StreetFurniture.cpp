/*
 * Walks the sidewalks, highways, shoreline, cargo pier, street ends and level crossings in that
 * order and appends props and trees to the city. Each placement goes through one Placer, which
 * refuses spots on the asphalt and records accepted ones as obstacles. Obstacles are added to here
 * but not tested, so spacing between props comes from the step lengths alone. The random draws
 * come from a single generator, so the order of passes and draws is part of the result: one extra
 * draw shifts the later ones.
 */
#include "tools/citygen/StreetFurniture.h"

#include "tools/citygen/GenRandom.h"
#include "tools/citygen/RoadLine.h"
#include "tools/citygen/SidewalkBuilder.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <string>

namespace {

struct PropKind {
    const char* name;
    bool breakable;
    // Serves both as the ring tested against the asphalt and as the size of the obstacle left
    // behind.
    float radius; // ground it takes, metres
};

constexpr PropKind kLamp{"lamp", true, 0.4f};
constexpr PropKind kBin{"bin", true, 0.5f};
constexpr PropKind kBench{"bench", true, 1.0f};
constexpr PropKind kHydrant{"hydrant", true, 0.3f};
constexpr PropKind kSign{"sign", true, 0.3f};
constexpr PropKind kBusStop{"bus_stop", false, 2.0f};
constexpr PropKind kBollard{"bollard", false, 0.4f};
constexpr PropKind kContainer{"container", false, 6.5f};
constexpr PropKind kBarrier{"barrier", true, 1.2f};
constexpr PropKind kCrossingSign{"crossing_sign", false, 0.4f};

class Placer {
public:
    Placer(CityData& city, const RoadSurface& surface, Obstacles& obstacles)
        : city_(city), surface_(surface), obstacles_(obstacles) {}

    // Refuses the spot, adding nothing, when the centre or one of eight points on the circle of
    // kind.radius lies on the asphalt. The ring catches a prop whose middle is off the road but
    // whose edge would reach over it.
    bool Prop(const PropKind& kind, glm::vec3 position, float yaw) {
        const glm::vec2 p(position.x, position.z);
        for (int i = 0; i < 8; ++i) {
            // A quarter of pi per step, so the eight steps close the full circle.
            const float a = static_cast<float>(i) * 0.7853981633974483f;
            if (surface_.Contains(p + glm::vec2(std::cos(a), std::sin(a)) * kind.radius)) return false;
        }
        if (surface_.Contains(p)) return false;
        city_.props.push_back({kind.name, {position, yaw}, kind.breakable});
        // Both ends are the same point, which makes the capsule a circle.
        obstacles_.AddCapsule(p, p, kind.radius);
        return true;
    }

    // Only the trunk point is tested, unlike Prop, so a crown may hang over the road.
    bool Tree(glm::vec3 position, float height) {
        const glm::vec2 p(position.x, position.z);
        if (surface_.Contains(p)) return false;
        city_.trees.push_back({position, height});
        obstacles_.AddCapsule(p, p, 1.5f);
        return true;
    }

private:
    CityData& city_;
    const RoadSurface& surface_;
    Obstacles& obstacles_;
};

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

// Whether p lies right of the road, seen in the direction of its waypoints.
bool RightOfRoad(const RoadData& road, glm::vec2 p) {
    // The segment nearest to p decides the side, which matters on bends where a farther segment
    // could give the opposite answer. On equal distances the earlier segment wins; with fewer than
    // two waypoints the answer stays true.
    float best = 1e30f;
    bool right = true;
    for (std::size_t i = 0; i + 1 < road.waypoints.size(); ++i) {
        const glm::vec2 a = Flat(road.waypoints[i]), b = Flat(road.waypoints[i + 1]);
        const float d = DistanceToSegment(p, a, b);
        if (d < best) {
            best = d;
            right = Cross(b - a, p - a) < 0.0f;
        }
    }
    return right;
}

// Null when no road has the name. The caller then treats the sidewalk as lying left and gives it
// no bus stop and no trees.
const RoadData* FindRoad(const CityData& city, const std::string& name) {
    for (const RoadData& road : city.roads)
        if (road.name == name) return &road;
    return nullptr;
}

} // namespace

void PlaceStreetFurniture(CityData& city, const RoadSurface& surface, Obstacles& obstacles, const CityParams& params) {
    GenRandom random(params.seed, 37);
    Placer place(city, surface, obstacles);
    const float width = params.sidewalkWidth;

    // Along each sidewalk: the kerb line carries lamps, hydrants, signs and trees; the building
    // side carries bins, benches and bus stops; pedestrians walk between them.
    const std::size_t sidewalkCount = city.sidewalks.size();
    for (std::size_t w = 0; w < sidewalkCount; ++w) {
        const SidewalkData& walk = city.sidewalks[w];
        const RoadData* road = FindRoad(city, walk.road);
        Line2 path;
        for (const glm::vec3& p : walk.path) path.push_back({p.x, p.z});
        const float length = LineLength(path);
        // The height of the first point serves the whole strip.
        const float y = walk.path.front().y;
        const bool right = road && RightOfRoad(*road, Flat(walk.path.front()));
        // Turns a distance along the strip and a sideways offset into a world position. Positive
        // offsets lead toward the road, negative ones toward the houses; the optional yaw faces
        // the road.
        auto At = [&](float s, float lateral, float* yaw) {
            glm::vec2 tangent;
            const glm::vec2 p = PointAt(path, s, &tangent);
            // The strip's path runs along its road; "toward the road" is the side the road lies on.
            const glm::vec2 toRoad = Perpendicular(tangent) * (right ? -1.0f : 1.0f);
            if (yaw) *yaw = YawDegrees(toRoad);
            const glm::vec2 q = p + toRoad * lateral;
            return glm::vec3(q.x, y, q.y);
        };
        // With a width of 3 m, props stand 1.0 m from the middle on the kerb side and 1.2 m on the
        // house side, leaving 2.2 m between the two lines.
        const float kerbSide = width * 0.5f - 0.5f, houseSide = -(width * 0.5f - 0.3f);
        float yaw = 0.0f;
        // The starts differ by 18 m, half the spacing, so lamps on opposite sidewalks alternate
        // instead of facing each other.
        for (float s = right ? 4.0f : 22.0f; s < length - 2.0f; s += 36.0f) place.Prop(kLamp, At(s, kerbSide, &yaw), yaw);
        for (float s = 14.0f; s < length - 2.0f; s += 90.0f) place.Prop(kHydrant, At(s, kerbSide, &yaw), yaw);
        for (float s = random.Uniform(6.0f, 30.0f); s < length - 2.0f; s += random.Uniform(45.0f, 80.0f))
            place.Prop(random.Chance(0.6f) ? kBin : kBench, At(s, houseSide, &yaw), yaw);
        // A sign where traffic on this side reaches the junction ahead.
        place.Prop(kSign, At(right ? length - 1.0f : 1.0f, kerbSide, &yaw), yaw);
        if (road && road->kind == RoadKind::Avenue && length > 120.0f) place.Prop(kBusStop, At(length * 0.5f, houseSide - 0.5f, &yaw), yaw);
        // The chance is drawn for streets only, since the test short-circuits on avenues.
        // Reordering it would change the random sequence.
        if (road && (road->kind == RoadKind::Avenue || (road->kind == RoadKind::Street && random.Chance(0.35f)))) {
            const float spacing = params.streetTreeSpacing;
            for (float s = spacing * 0.5f + 9.0f; s < length - 4.0f; s += spacing)
                place.Tree(At(s, kerbSide - 0.5f, nullptr), random.Uniform(7.0f, 11.0f));
        }
    }

    // Lamps on the highway's verges, except on the raised stretch.
    for (const RoadData& road : city.roads) {
        if (road.kind != RoadKind::Highway) continue;
        const RoadLine line(road);
        // Keeps 12 m free at both ends of the highway.
        for (float s = 12.0f; s < line.Length() - 12.0f; s += 48.0f) {
            if (line.Height(s) > 0.2f) continue;
            glm::vec2 tangent;
            const glm::vec2 p = line.Point(s, &tangent);
            for (const float side : {1.0f, -1.0f}) {
                const glm::vec2 out = Perpendicular(tangent) * side;
                // Two metres beyond the edge of the asphalt, well over the lamp's 0.4 m radius, so
                // the ring test in Prop passes on a straight road.
                const glm::vec2 q = p + out * (road.width * 0.5f + 2.0f);
                place.Prop(kLamp, {q.x, 0.0f, q.y}, YawDegrees(-out));
            }
        }
    }

    // The harbour: bollards along the basin's quay, containers on the cargo pier, barriers at the
    // end of the pier road.
    const auto& shore = city.sea.shore;
    for (std::size_t i = 0; i < shore.size(); ++i) {
        // The modulo joins the last shore point to the first, closing the outline.
        const glm::vec2 a = shore[i], b = shore[(i + 1) % shore.size()];
        const float length = glm::length(b - a);
        // Here y holds the world's z. What passes is an edge of at least 10 m, parallel to the x
        // axis, with z between -720 and -700.
        if (length < 10.0f || std::abs(a.y - b.y) > 0.1f || a.y < -720.0f || a.y > -700.0f) continue;
        const glm::vec2 d = (b - a) / length;
        for (float s = 6.0f; s < length - 3.0f; s += 12.0f) {
            const glm::vec2 p = a + d * s + glm::vec2(0.0f, 1.0f);
            place.Prop(kBollard, {p.x, 0.0f, p.y}, 180.0f);
        }
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            // Gives x of 496, 510 and 524 and z from -790 to -838. The 14 m column step exceeds
            // twice the container's 6.5 m radius, so neighbours do not overlap.
            const glm::vec2 p(490.0f + 14.0f * static_cast<float>(column) + 6.0f, -790.0f - 16.0f * static_cast<float>(row));
            if (random.Chance(0.85f)) place.Prop(kContainer, {p.x, 0.0f, p.y}, 0.0f);
        }
    for (const RoadData& road : city.roads) {
        // Two waypoints are needed to know which way the street's end points.
        if (road.last || road.waypoints.size() < 2 || road.kind != RoadKind::Street) continue;
        const glm::vec3 end = road.waypoints.back();
        const glm::vec3 forward = glm::normalize(end - road.waypoints[road.waypoints.size() - 2]);
        const glm::vec3 right(forward.z, 0.0f, -forward.x);
        // Placed past the last waypoint: for a street 8 m wide, 6 + 2.5 = 8.5 m. Barriers still on
        // the asphalt would be refused by Prop.
        const glm::vec3 at = end + forward * (road.width * 0.75f + 2.5f);
        for (const float x : {-6.0f, 0.0f, 6.0f}) place.Prop(kBarrier, at + right * x, YawDegrees({forward.x, forward.z}));
    }

    // The level crossing's signs stand on the sidewalks either side of the track.
    for (const Pose& crossing : city.railway.crossings) {
        const glm::vec3 c = crossing.position;
        // With a 3 m sidewalk the signs stand 9.5 m from the crossing's centre along z, at
        // diagonally opposite corners and turned opposite ways.
        const float off = 8.0f + width * 0.5f;
        place.Prop(kCrossingSign, {c.x - 7.0f, kKerbHeight, c.z - off}, 0.0f);
        place.Prop(kCrossingSign, {c.x + 7.0f, kKerbHeight, c.z + off}, 180.0f);
    }
}
