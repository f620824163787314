/*
 * Turns the city's roads into driving lines by snapping a point to its nearest road and stringing
 * waypoints together road by road. Between searches the junction network for the shortest way,
 * while Straightest picks one road at a time by the smallest turn. Both build their lines through
 * the same lane helper, which also tidies the joins. Room and LoopStart then read a finished line.
 * Roads connect where their ends carry the same junction name, distances ignore height, and
 * nothing is kept between calls.
 */
#include "game/missions/RoadRoute.h"

#include "game/world/CityData.h"
#include "game/world/RoadGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

using engine::Vec3;

namespace {

// The largest float stands for "not reached". Adding a road's length to it is lost in rounding, so
// such a sum still compares equal to kInf.
constexpr float kInf = std::numeric_limits<float>::max();
constexpr float kRejoin = 8;      // metres: a line this near its end has come round
constexpr float kSamePlace = 1.5f; // metres between points that are one
constexpr float kJunctionRoom = 8; // metres either side across a junction
constexpr float kAlongRoad = 0.85f; // cosine: a line this close to its road's way runs along it

float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
// Degrees from +Z towards +X: a step along +Z gives 0, one along +X gives 90.
float Heading(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg; }
bool BigRoad(const RoadData& r) { return r.kind == RoadKind::Avenue || r.kind == RoadKind::Highway; }

// The place on a road nearest to a point: beside waypoints seg .. seg + 1, `along` metres from the
// road's first waypoint.
struct Spot {
    std::size_t road = 0, seg = 0;
    float along = 0, length = 0; // metres; length: the whole road's
};

// Projects the point onto every segment and keeps the closest. Roads with fewer than two waypoints
// offer no segment, so a result always has a valid seg + 1. It is empty when no road qualifies,
// and on a tie the earlier road wins.
std::optional<Spot> Nearest(const CityData& city, const Vec3& p, bool bigRoads) {
    std::optional<Spot> spot;
    float best = kInf;
    for (std::size_t r = 0; r < city.roads.size(); ++r) {
        const RoadData& road = city.roads[r];
        if (bigRoads && !BigRoad(road)) continue;
        const auto& w = road.waypoints;
        float before = 0;
        Spot here{r, 0, 0, roadroute::Length(w)};
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            const glm::vec2 a(w[i].x, w[i].z), ab = glm::vec2(w[i + 1].x, w[i + 1].z) - a;
            const float length = glm::length(ab);
            // The share of the segment at which the point lies beside it, held between its ends: 5
            // m along a 20 m segment gives 0.25. Two waypoints in one place would divide by zero,
            // so they give 0.
            const float u = length > 0 ? std::clamp(glm::dot(glm::vec2(p.x, p.z) - a, ab) / (length * length), 0.0f, 1.0f) : 0.0f;
            if (float d = glm::length(a + ab * u - glm::vec2(p.x, p.z)); d < best) {
                best = d;
                here.seg = i;
                here.along = before + u * length;
                spot = here;
            }
            before += length;
        }
    }
    return spot;
}

// The lane points of a road from waypoint `from` to `to`, both included, either way (its waypoints
// themselves for the centre line). Where two roads meet, the first road's last point stands for the
// next one's first.
void AddLane(const RoadData& road, std::size_t from, std::size_t to, std::vector<Vec3>& line,
             roadroute::Keep keep = roadroute::Keep::Lane) {
    const bool back = to < from;
    // The exit test sits at the end of the body, so the last waypoint is included and an unsigned
    // index counting down stops at 0 instead of wrapping round.
    for (std::size_t i = from;; back ? --i : ++i) {
        const Vec3 p = keep == roadroute::Keep::Centre ? road.waypoints[i] : LanePoint(road, i, 0, back);
        // The next road's first lane point can lie behind the last one's: a corner, not a step back.
        const std::size_t n = line.size();
        // A negative dot product means the new point lies behind the last step, and it then
        // replaces the last point. After (0,0) and (0,10), the point (3,8) gives -20, so the line
        // turns at (3,8) instead of doubling back.
        if (n >= 2 && glm::dot(glm::vec2(line[n - 1].x - line[n - 2].x, line[n - 1].z - line[n - 2].z),
                               glm::vec2(p.x - line[n - 1].x, p.z - line[n - 1].z)) < 0)
            line.back() = p;
        else if (line.empty() || Flat(line.back(), p) > kSamePlace)
            line.push_back(p);
        if (i == to) break;
    }
}

// Null for a dead end, whether the end is missing or its junction has no name. The pointer leads
// into the city's own data and lasts no longer than that.
const std::string* EndJunction(const RoadData& road, bool last) {
    const auto& end = last ? road.last : road.first;
    return end && !end->junction.empty() ? &end->junction : nullptr;
}

} // namespace

namespace roadroute {

float Length(const std::vector<Vec3>& line) {
    float length = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) length += Flat(line[i], line[i + 1]);
    return length;
}

std::vector<Vec3> Between(const CityData& city, const Vec3& from, const Vec3& to) {
    std::vector<Vec3> line;
    const std::optional<Spot> a = Nearest(city, from, false), b = Nearest(city, to, false);
    if (!a || !b) return line;
    const auto& ra = city.roads[a->road];
    const auto& rb = city.roads[b->road];
    if (a->road == b->road) {
        // Only waypoints lying between the two spots are added: from segment 1 to segment 4 that
        // is 2, 3 and 4, and backwards 4, 3 and 2. Within one segment there are none, and the line
        // is just the destination.
        if (a->along <= b->along && a->seg + 1 <= b->seg) AddLane(ra, a->seg + 1, b->seg, line);
        else if (a->along > b->along && a->seg >= b->seg + 1) AddLane(ra, a->seg, b->seg + 1, line);
        line.push_back(to);
        return line;
    }
    // Junctions as nodes, roads as edges: the shortest way from either end of the start road to
    // either end of the destination's.
    std::map<std::string, std::size_t> node;
    // Gives each junction name the next free number, or the number it already has.
    auto id = [&node](const std::string& name) { return node.emplace(name, node.size()).first->second; };
    for (const RoadData& r : city.roads)
        for (bool last : {false, true})
            if (const std::string* j = EndJunction(r, last)) id(*j);
    // All junctions are numbered by now, so later lookups add none and the arrays sized here stay
    // large enough.
    const std::size_t n = node.size();
    std::vector<float> cost(n, kInf);
    struct Step {
        std::size_t road = 0;
        bool forward = true;
        std::size_t from = 0;
    };
    std::vector<std::optional<Step>> via(n);
    std::vector<bool> done(n, false);
    // The search starts from both ends of the start road at once, each at the distance still to
    // drive there: 30 m along a 100 m road costs 30 and 70. The minimum below matters when both
    // ends meet one junction.
    if (const std::string* j = EndJunction(ra, false)) cost[id(*j)] = a->along;
    if (const std::string* j = EndJunction(ra, true)) cost[id(*j)] = std::min(cost[id(*j)], a->length - a->along);
    for (;;) {
        std::size_t u = n;
        // Takes the cheapest junction not settled yet. When none is left that can be reached, the
        // search is over.
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i] && cost[i] < kInf && (u == n || cost[i] < cost[u])) u = i;
        if (u == n) break;
        done[u] = true;
        for (std::size_t r = 0; r < city.roads.size(); ++r) {
            const std::string *first = EndJunction(city.roads[r], false), *last = EndJunction(city.roads[r], true);
            // A road with a dead end cannot lead from one junction to another, so it is no edge
            // here, though it can still be the start or the destination.
            if (!first || !last) continue;
            const float length = Length(city.roads[r].waypoints);
            for (bool forward : {true, false}) {
                const std::size_t s = id(forward ? *first : *last), e = id(forward ? *last : *first);
                if (s != u || cost[u] + length >= cost[e]) continue;
                cost[e] = cost[u] + length;
                via[e] = Step{r, forward, u};
            }
        }
    }
    const std::string *bFirst = EndJunction(rb, false), *bLast = EndJunction(rb, true);
    // The cost of reaching the destination from each end of its road, including the stretch driven
    // on it. Reaching the first end at 200 with 80 m to go beats the last end at 250 with 40: 280
    // against 290.
    const float inFirst = bFirst ? cost[id(*bFirst)] + b->along : kInf;
    const float inLast = bLast ? cost[id(*bLast)] + b->length - b->along : kInf;
    if (inFirst == kInf && inLast == kInf) return line;
    const bool enterFirst = inFirst <= inLast;
    // The roads driven, back from the destination's junction to the start road.
    std::vector<Step> steps;
    // A junction without a step is one where the start road was left, which ends the walk back. No
    // steps at all means that both roads meet at that junction.
    for (std::size_t at = id(enterFirst ? *bFirst : *bLast); via[at]; at = via[at]->from) steps.push_back(*via[at]);
    std::reverse(steps.begin(), steps.end());
    const std::size_t start = steps.empty() ? id(enterFirst ? *bFirst : *bLast) : steps.front().from;
    const std::string* aFirst = EndJunction(ra, false);
    const bool leaveFirst = aFirst && id(*aFirst) == start;
    // The waypoint behind the car is left out: driving back begins at seg, driving on begins at
    // seg + 1.
    if (leaveFirst) AddLane(ra, a->seg, 0, line);
    else AddLane(ra, a->seg + 1, ra.waypoints.size() - 1, line);
    for (const Step& s : steps) {
        const auto& w = city.roads[s.road].waypoints;
        if (s.forward) AddLane(city.roads[s.road], 0, w.size() - 1, line);
        else AddLane(city.roads[s.road], w.size() - 1, 0, line);
    }
    if (enterFirst) AddLane(rb, 0, b->seg, line);
    else AddLane(rb, rb.waypoints.size() - 1, b->seg + 1, line);
    line.push_back(to);
    return line;
}

// Adds whole roads, so the line may run past the distance asked for. It ends early at a dead end
// or where no road is straight enough.
std::vector<Vec3> Straightest(const CityData& city, const Vec3& from, float heading, float metres, bool bigRoads, float maxTurn,
                              Keep keep) {
    std::vector<Vec3> line;
    const std::optional<Spot> spot = Nearest(city, from, bigRoads);
    if (!spot) return line;
    std::vector<bool> used(city.roads.size(), false);
    std::size_t road = spot->road;
    const auto& w0 = city.roads[road].waypoints;
    bool forward = std::abs(engine::Mathf::DeltaAngle(heading, Heading(w0[spot->seg], w0[spot->seg + 1]))) < 90;
    if (forward) AddLane(city.roads[road], spot->seg + 1, w0.size() - 1, line, keep);
    else AddLane(city.roads[road], spot->seg, 0, line, keep);
    // Only the part of the first road that lies ahead counts as driven.
    float driven = forward ? spot->length - spot->along : spot->along;
    used[road] = true;
    while (driven < metres) {
        const RoadData& r = city.roads[road];
        const std::string* junction = EndJunction(r, forward);
        if (!junction) break;
        const auto& w = r.waypoints;
        // The way the car is heading as it leaves the road, from its last two waypoints in driving
        // order.
        const float along = forward ? Heading(w[w.size() - 2], w.back()) : Heading(w[1], w[0]);
        std::size_t next = city.roads.size();
        bool nextForward = true;
        // The limit is the score to beat, and a turn must be strictly smaller: with 91, a road
        // turning 80 degrees qualifies until one turning 10 replaces it.
        float straightest = maxTurn;
        for (std::size_t i = 0; i < city.roads.size(); ++i) {
            const RoadData& c = city.roads[i];
            // Skipping roads already driven keeps the line from circling and guarantees that the
            // loop ends.
            if (used[i] || (bigRoads && !BigRoad(c)) || c.waypoints.size() < 2) continue;
            for (bool leaveFirst : {true, false}) {
                const std::string* j = EndJunction(c, !leaveFirst);
                if (!j || *j != *junction) continue;
                const auto& cw = c.waypoints;
                const float turn = std::abs(engine::Mathf::DeltaAngle(
                    along, leaveFirst ? Heading(cw[0], cw[1]) : Heading(cw.back(), cw[cw.size() - 2])));
                if (turn < straightest) straightest = turn, next = i, nextForward = leaveFirst;
            }
        }
        if (next == city.roads.size()) break;
        road = next;
        forward = nextForward;
        used[road] = true;
        const auto& w2 = city.roads[road].waypoints;
        if (forward) AddLane(city.roads[road], 0, w2.size() - 1, line, keep);
        else AddLane(city.roads[road], w2.size() - 1, 0, line, keep);
        driven += Length(w2);
    }
    return line;
}

std::vector<glm::vec2> Room(const CityData& city, const std::vector<Vec3>& line) {
    // Every point starts with the junction's room and keeps it unless a road running its way is
    // found below.
    std::vector<glm::vec2> room(line.size(), glm::vec2(kJunctionRoom));
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const std::optional<Spot> spot = Nearest(city, line[i], false);
        if (!spot) continue;
        const RoadData& road = city.roads[spot->road];
        const glm::vec2 a(road.waypoints[spot->seg].x, road.waypoints[spot->seg].z);
        const glm::vec2 ab = glm::vec2(road.waypoints[spot->seg + 1].x, road.waypoints[spot->seg + 1].z) - a;
        glm::vec2 way(line[i + 1].x - line[i].x, line[i + 1].z - line[i].z);
        if (glm::length(ab) < 1e-3f || glm::length(way) < 1e-3f) continue;
        way = glm::normalize(way);
        // The sign is dropped because a line may follow a road either way. At 0.85, anything more
        // than about 32 degrees off the road counts as crossing it.
        if (std::abs(glm::dot(way, glm::normalize(ab))) < kAlongRoad) continue; // crossing a junction
        const glm::vec2 p(line[i].x, line[i].z);
        const glm::vec2 centre = a + ab * std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const float right = glm::dot(p - centre, glm::vec2(way.y, -way.x)); // metres right of the centre line
        // On a road 16 m wide, a point 4 m right of the centre has 12 m to its left and 4 m to its
        // right.
        room[i] = glm::vec2(road.width * 0.5f + right, road.width * 0.5f - right);
    }
    // The last point has no onward direction to measure by, so it takes over the room of the one
    // before.
    if (line.size() > 1) room.back() = room[line.size() - 2];
    return room;
}

// Returns the point after the near one, so that going round leads onward from the end. If point 2
// of ten lies 5 m from point 9, the result is 3. The largest size_t means no loop.
std::size_t LoopStart(const std::vector<Vec3>& line) {
    for (std::size_t i = 0; i + 2 < line.size(); ++i)
        if (Flat(line[i], line.back()) < kRejoin && i + 1 < line.size() - 1) return i + 1;
    return static_cast<std::size_t>(-1);
}

} // namespace roadroute
