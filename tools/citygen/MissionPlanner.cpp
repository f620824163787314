#include "tools/citygen/MissionPlanner.h"

#include "engine/core/Math.h"
#include "game/world/RoadGeometry.h"
#include "tools/citygen/GenRandom.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Mode = RacePoint::Mode;
using Route = MissionModeNeeds::Route;

constexpr float kEndClearance = 20.0f; // metres a gate keeps from its road's ends (the junctions)
constexpr float kLastStretch = 150.0f; // metres of road to the last gate at most: what a car drives from a standstill before it is put back
constexpr float kLeastStretch = 40.0f; // metres between gates at least
constexpr float kStraight = 12.0f;     // degrees a straight may stray from its first heading
constexpr float kStraightCap = 1500.0f; // metres: a straight longer than this counts as this long
constexpr float kUTurn = 150.0f;       // degrees: a sharper turn is no way on
constexpr int kMaxLegs = 40;           // roads in one route
constexpr int kMaxLoopLegs = 14;
constexpr float kMinLap = 300.0f, kMaxLap = 2600.0f; // metres
constexpr float kSlotGap = 9.0f;                    // metres between rows of start slots
constexpr float kAirSlotHeight = 4.0f;              // the helicopter starts clear of the road
constexpr int kStartSlots = 4;                      // the player's slot is 3
constexpr float kCrossingReach = 15.0f;             // metres: a route this near a level crossing crosses it

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Degrees clockwise from +Z: a right turn raises it.
float Heading(const glm::vec3& from, const glm::vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
}

// One road driven one way.
struct Leg {
    std::size_t road = 0;
    bool reversed = false;
    bool operator==(const Leg& o) const { return road == o.road && reversed == o.reversed; }
};

struct Turn {
    Leg leg;
    float degrees; // right positive
};

// A waypoint on a route: the k-th of its leg in driving order, `along` metres from the start.
struct RoutePoint {
    Leg leg;
    std::size_t k = 0;
    float along = 0.0f;
};

class Network {
public:
    explicit Network(const CityData& city) : city_(city) {
        for (std::size_t i = 0; i < city.roads.size(); ++i) roads_[city.roads[i].name] = i;
        for (const JunctionData& j : city.junctions) junctions_[j.name] = &j;
    }

    const RoadData& Road(const Leg& leg) const { return city_.roads[leg.road]; }
    std::size_t Size(const Leg& leg) const { return Road(leg).waypoints.size(); }
    std::size_t Index(const Leg& leg, std::size_t k) const { return leg.reversed ? Size(leg) - 1 - k : k; }
    const glm::vec3& At(const Leg& leg, std::size_t k) const { return Road(leg).waypoints[Index(leg, k)]; }
    float Out(const Leg& leg) const { return Heading(At(leg, 0), At(leg, 1)); }
    float In(const Leg& leg) const { return Heading(At(leg, Size(leg) - 2), At(leg, Size(leg) - 1)); }

    // The roads that go on from the far end of a leg, lanes and dead ends left out.
    std::vector<Turn> Next(const Leg& leg) const {
        std::vector<Turn> out;
        const RoadData& road = Road(leg);
        const auto& end = leg.reversed ? road.first : road.last;
        if (!end) return out;
        const auto junction = junctions_.find(end->junction);
        if (junction == junctions_.end()) return out;
        for (const RoadEndRef& ref : junction->second->connectPoints) {
            const auto r = roads_.find(ref.road);
            if (r == roads_.end() || r->second == leg.road) continue;
            const Leg next{r->second, ref.end == RoadEnd::Last};
            if (Road(next).kind == RoadKind::Lane || Size(next) < 2) continue;
            const float turn = engine::Mathf::DeltaAngle(In(leg), Out(next));
            if (std::abs(turn) <= kUTurn) out.push_back({next, turn});
        }
        return out;
    }

    // Where a car drives beside the k-th waypoint: between the two lanes of its way, or on the one.
    glm::vec3 Lane(const Leg& leg, std::size_t k) const {
        const RoadData& road = Road(leg);
        const std::size_t i = Index(leg, k);
        if (LaneCount(road) < 2) return LanePoint(road, i, 0, leg.reversed);
        return (LanePoint(road, i, 0, leg.reversed) + LanePoint(road, i, 1, leg.reversed)) * 0.5f;
    }
    float Yaw(const Leg& leg, std::size_t k) const {
        const glm::vec3 f = WaypointForward(Road(leg).waypoints, Index(leg, k));
        return YawOf(leg.reversed ? -f : f);
    }
    // Across the road's half a car drives on, with a margin.
    float WayWidth(const Leg& leg) const { return std::clamp(Road(leg).width * 0.5f + 1.5f, 6.0f, 14.0f); }
    bool ClearOfEnds(const Leg& leg, std::size_t k) const {
        const auto& w = Road(leg).waypoints;
        return Flat(At(leg, k), w.front()) >= kEndClearance && Flat(At(leg, k), w.back()) >= kEndClearance;
    }

private:
    const CityData& city_;
    std::map<std::string, std::size_t> roads_;
    std::map<std::string, const JunctionData*> junctions_;
};

// A mission site as a place on a road: the waypoint its lane pose stands beside.
struct Site {
    Leg leg;
    std::size_t k = 0;
    float fromGarage = 0.0f; // metres
};

void Append(const Network& net, const Leg& leg, std::size_t from, std::size_t to, std::vector<RoutePoint>& route) {
    for (std::size_t k = from; k <= to; ++k) {
        const float along = route.empty() ? 0.0f : route.back().along + Flat(net.At(route.back().leg, route.back().k), net.At(leg, k));
        route.push_back({leg, k, along});
    }
}

// How far the road runs on from a place without bending more than kStraight, through junctions.
float StraightRun(const Network& net, Leg leg, std::size_t k) {
    const float heading = net.Out(leg);
    float length = 0.0f;
    for (int legs = 0; legs < kMaxLegs; ++legs) {
        for (; k + 1 < net.Size(leg); ++k) {
            if (std::abs(engine::Mathf::DeltaAngle(heading, Heading(net.At(leg, k), net.At(leg, k + 1)))) > kStraight) return length;
            length += Flat(net.At(leg, k), net.At(leg, k + 1));
            if (length >= kStraightCap) return kStraightCap;
        }
        const std::vector<Turn> next = net.Next(leg);
        const auto straightest = std::min_element(next.begin(), next.end(), [](const Turn& a, const Turn& b) {
            return std::abs(a.degrees) < std::abs(b.degrees);
        });
        if (straightest == next.end() || std::abs(straightest->degrees) > kStraight) return length;
        leg = straightest->leg;
        k = 0;
    }
    return length;
}

// How a route picks its way at a junction.
enum class Way { Straight, Varied, Bendy };

Way WayOf(Mode mode) {
    switch (mode) {
    case Mode::Drift:
        return Way::Bendy;
    case Mode::Truck:
    case Mode::Helicopter:
        return Way::Straight;
    default:
        return Way::Varied;
    }
}

// A route from the site on, never driving a road twice, until it is `length` long or ends.
std::vector<RoutePoint> RoadRoute(const Network& net, const Site& site, float length, Way way, GenRandom& random) {
    std::vector<RoutePoint> route;
    std::vector<std::size_t> used{site.leg.road};
    Leg leg = site.leg;
    Append(net, leg, site.k, net.Size(leg) - 1, route);
    for (int legs = 0; legs < kMaxLegs && route.back().along < length; ++legs) {
        std::vector<Turn> options;
        for (const Turn& t : net.Next(leg))
            if (std::find(used.begin(), used.end(), t.leg.road) == used.end()) options.push_back(t);
        if (options.empty()) break;
        std::vector<Turn> wanted;
        for (const Turn& t : options) {
            const float a = std::abs(t.degrees);
            if ((way == Way::Bendy && a >= 25.0f && a <= 110.0f) || (way == Way::Varied && a <= 100.0f)) wanted.push_back(t);
        }
        if (way == Way::Straight || wanted.empty()) {
            wanted = {*std::min_element(options.begin(), options.end(), [](const Turn& a, const Turn& b) {
                return std::abs(a.degrees) < std::abs(b.degrees);
            })};
        }
        leg = wanted[static_cast<std::size_t>(random.Int(0, static_cast<int>(wanted.size())))].leg;
        used.push_back(leg.road);
        Append(net, leg, 1, net.Size(leg) - 1, route);
    }
    return route;
}

// Round the block from the site, always taking the right-most (or left-most) way, back to the
// site: one lap. Empty when the way does not come back.
std::vector<RoutePoint> LoopRoute(const Network& net, const Site& site, bool keepRight) {
    std::vector<RoutePoint> route;
    std::vector<std::size_t> used{site.leg.road};
    Leg leg = site.leg;
    Append(net, leg, site.k, net.Size(leg) - 1, route);
    for (int legs = 0; legs < kMaxLoopLegs; ++legs) {
        const std::vector<Turn> next = net.Next(leg);
        if (next.empty()) return {};
        const Turn turn = *std::max_element(next.begin(), next.end(), [keepRight](const Turn& a, const Turn& b) {
            return keepRight ? a.degrees < b.degrees : a.degrees > b.degrees;
        });
        if (turn.leg == site.leg) {
            Append(net, turn.leg, 1, site.k, route);
            return route;
        }
        if (std::find(used.begin(), used.end(), turn.leg.road) != used.end()) return {};
        used.push_back(turn.leg.road);
        leg = turn.leg;
        Append(net, leg, 1, net.Size(leg) - 1, route);
    }
    return {};
}

// Gates along a route, `spacing` apart, each clear of the junctions: the first at the start, the
// last where the route ends (a lap's last stays half a spacing short of the start line). `along`
// gets how far along the route each one stands. Where a car that misses the last gate for a
// while is put back at the one before it (`putBack`), from a standstill, one more gate keeps that
// last stretch short enough to drive before it is put back again.
std::vector<MissionGate> Gates(const Network& net, const std::vector<RoutePoint>& route, float spacing, float until, bool putBack,
                               std::vector<float>& along) {
    std::vector<MissionGate> gates;
    auto gateAt = [&net](const RoutePoint& p) { return MissionGate{{net.Lane(p.leg, p.k), net.Yaw(p.leg, p.k)}, net.WayWidth(p.leg)}; };
    std::vector<const RoutePoint*> clear;
    along.clear();
    for (const RoutePoint& p : route) {
        if (p.along > until) break;
        if (!net.ClearOfEnds(p.leg, p.k)) continue;
        clear.push_back(&p);
        if (!along.empty() && p.along - along.back() < spacing) continue;
        gates.push_back(gateAt(p));
        along.push_back(p.along);
    }
    if (!putBack || gates.size() < 2) return gates;
    const float before = along[along.size() - 2], last = along.back();
    if (last - before <= kLastStretch) return gates;
    // As near the last gate as the junctions let it stand: what is left may still hold a queue.
    for (auto p = clear.rbegin(); p != clear.rend(); ++p)
        if ((*p)->along >= std::max(before + kLeastStretch, last - kLastStretch) && (*p)->along <= last - kLeastStretch) {
            gates.insert(gates.end() - 1, gateAt(**p));
            along.insert(along.end() - 1, (*p)->along);
            break;
        }
    return gates;
}

// Start slots behind the site along its road, two abreast where the way has two lanes; the last
// is the player's.
std::vector<Pose> Slots(const Network& net, const Site& site, int count, float height) {
    const RoadData& road = net.Road(site.leg);
    const int columns = LaneCount(road);
    auto lane = [&](std::size_t k, int line) { return LanePoint(road, net.Index(site.leg, k), line, site.leg.reversed); };
    std::vector<Pose> slots;
    for (int s = 0; s < count; ++s) {
        const int row = s / columns, line = columns == 2 ? 1 - s % columns : 0;
        // Back along the lane from the site, through the waypoints behind it.
        float back = kSlotGap * static_cast<float>(row + 1);
        std::size_t k = site.k;
        glm::vec3 p = lane(k, line);
        while (k > 0) {
            const glm::vec3 behind = lane(k - 1, line);
            const float step = Flat(p, behind);
            if (step >= back) {
                p += (behind - p) * (back / step);
                break;
            }
            back -= step;
            p = behind;
            --k;
        }
        p.y += height;
        slots.push_back({p, net.Yaw(site.leg, k)});
    }
    return slots;
}

float RoundUp(float value, float step) { return std::ceil(value / step) * step; }

} // namespace

MissionModeNeeds NeedsOf(RacePoint::Mode mode) {
    switch (mode) {
    case Mode::Sprint:
        return {Route::Road, true, true, false};
    case Mode::Circuit:
        return {Route::Loop, true, true, false};
    case Mode::Drift:
        return {Route::Road, false, false, false};
    case Mode::TimeLeft:
    case Mode::Truck:
    case Mode::MotorcycleStunt:
    case Mode::CopHelicopter:
        return {Route::Road, true, false, false};
    case Mode::Limousine:
    case Mode::MotorcycleTransport:
        return {Route::Road, true, false, true};
    case Mode::Helicopter:
        return {Route::Air, true, false, true};
    case Mode::PassNear:
    case Mode::Radar:
    case Mode::Speed:
    case Mode::DriftFree:
    case Mode::CopChase:
        return {};
    }
    return {};
}

bool ModeFromName(const std::string& name, RacePoint::Mode& mode) {
    for (int i = 0; i < RacePoint::kModeCount; ++i)
        if (name == RacePoint::ModeName(static_cast<Mode>(i))) {
            mode = static_cast<Mode>(i);
            return true;
        }
    return false;
}

bool PlanMissions(const CityData& city, const MissionParams& params, std::uint32_t seed, std::vector<PlannedMission>& out,
                  std::string& error) {
    const Network net(city);
    GenRandom random(seed, 15);

    std::vector<Site> sites;
    for (const NamedPose& s : city.missionSites) {
        bool found = false;
        for (std::size_t r = 0; r < city.roads.size() && !found; ++r)
            for (std::size_t i = 1; i + 1 < city.roads[r].waypoints.size() && !found; ++i)
                if (Flat(LanePoint(city.roads[r], i, 1, false), s.pose.position) < 0.05f) {
                    sites.push_back({{r, false}, i, Flat(s.pose.position, city.garage.point.position)});
                    found = true;
                }
        if (!found) {
            error = s.name + ": stands on no road";
            return false;
        }
    }
    if (sites.size() < params.points.size()) {
        error = "the city has " + std::to_string(sites.size()) + " mission sites for " + std::to_string(params.points.size()) +
                " mission points";
        return false;
    }
    float farthest = 1.0f;
    for (const Site& s : sites) farthest = std::max(farthest, s.fromGarage);
    std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.fromGarage < b.fromGarage; });
    std::vector<bool> taken(sites.size(), false);

    out.assign(params.points.size(), {});
    // A site for every point: the straights first, then the rest nearest the garage first.
    auto place = [&](std::size_t n, const MissionPointParams& p) -> bool {
        const auto mode = static_cast<Mode>(p.mode);
        const MissionModeNeeds needs = NeedsOf(mode);
        std::vector<std::size_t> order;
        for (std::size_t s = 0; s < sites.size(); ++s)
            if (!taken[s]) order.push_back(s);
        if (mode == Mode::Speed || mode == Mode::Radar) {
            // Top speed wants the road ahead, the trap the run-up behind it.
            std::vector<float> run(sites.size(), 0.0f);
            for (std::size_t s : order) {
                const Site& site = sites[s];
                run[s] = mode == Mode::Speed ? StraightRun(net, site.leg, site.k)
                                             : StraightRun(net, {site.leg.road, !site.leg.reversed}, net.Size(site.leg) - 1 - site.k);
            }
            std::stable_sort(order.begin(), order.end(), [&run](std::size_t a, std::size_t b) { return run[a] > run[b]; });
        }
        for (std::size_t s : order) {
            const Site& site = sites[s];
            PlannedMission m;
            m.mode = mode;
            m.raceId = params.firstRaceId + static_cast<int>(n);
            m.point = {net.Lane(site.leg, site.k), net.Yaw(site.leg, site.k)};
            m.pointWidth = net.WayWidth(site.leg);
            if (mode == Mode::Radar) { // a trap measures both ways: across the whole road
                m.point.position = net.At(site.leg, site.k);
                m.pointWidth = net.Road(site.leg).width + 2.0f;
            }
            const float bonus = params.farReward - 1.0f;
            m.reward = static_cast<int>(std::lround(p.reward * (1.0f + bonus * site.fromGarage / farthest) / 50.0f)) * 50;
            m.target = p.target;
            std::vector<RoutePoint> route;
            std::vector<float> along; // metres along the route to each gate
            if (needs.route == Route::Loop) {
                for (bool keepRight : {true, false}) {
                    route = LoopRoute(net, site, keepRight);
                    if (!route.empty() && route.back().along >= kMinLap && route.back().along <= kMaxLap) break;
                    route.clear();
                }
                if (route.empty()) continue;
                m.checkpoints = Gates(net, route, p.spacing, route.back().along - p.spacing * 0.5f, RacePoint::RespawnsOnRoute(mode), along);
                m.routeLength = 3.0f * route.back().along;
            } else if (needs.route != Route::None) {
                route = RoadRoute(net, site, p.length, WayOf(mode), random);
                m.checkpoints = Gates(net, route, p.spacing, p.length, RacePoint::RespawnsOnRoute(mode), along);
                m.routeLength = along.empty() ? 0.0f : along.back();
                if (m.checkpoints.size() < 3 || m.routeLength < 0.6f * p.length) continue;
            }
            for (const RoutePoint& r : route)
                for (const Pose& crossing : city.railway.crossings)
                    if (Flat(net.At(r.leg, r.k), crossing.position) < kCrossingReach) m.trainWayClose = true;
            if (needs.timed) {
                const float metresPerSecond = p.pace / 3.6f;
                if (mode == Mode::TimeLeft) { // every gate adds the target: the time of the longest gap, each in its own time
                    float longest = 0.0f;
                    for (std::size_t g = 1; g < along.size(); ++g) longest = std::max(longest, along[g] - along[g - 1]);
                    m.target = RoundUp(longest / metresPerSecond, 1.0f);
                } else {
                    m.target = RoundUp(m.routeLength / metresPerSecond, 5.0f);
                }
            }
            if (needs.racers) m.slots = Slots(net, site, params.racers + 1, 0.0f);
            if (needs.startSlot) m.slots = Slots(net, site, kStartSlots, needs.route == Route::Air ? kAirSlotHeight : 0.0f);
            taken[s] = true;
            out[n] = m;
            return true;
        }
        error = "mission point " + std::to_string(n) + " (" + RacePoint::ModeName(mode) + "): no mission site fits it";
        return false;
    };
    // Top speed needs the longest straights most, then the traps their run-ups.
    auto pass = [](Mode mode) { return mode == Mode::Speed ? 0 : mode == Mode::Radar ? 1 : 2; };
    for (int round = 0; round < 3; ++round)
        for (std::size_t n = 0; n < params.points.size(); ++n)
            if (pass(static_cast<Mode>(params.points[n].mode)) == round && !place(n, params.points[n])) return false;
    return true;
}
