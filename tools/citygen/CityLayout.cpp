/*
 * Draws the fixed plan of the city: a jittered 7 x 7 street grid inside a ring road, with coast,
 * piers, railway, parks, station and garage around it. Build first collects junctions and edges in
 * a RoadPlan, then has the plan write the roads, and finally places the rest relative to junctions
 * or constants. Things tied to a street read the junction's jittered position, so they move along
 * with it. Reserved lots, named places and the ring loop stay in the object for later generation
 * steps. In 2D vectors y stands for world z, with north positive.
 */
#include "tools/citygen/CityLayout.h"

#include "tools/citygen/GenRandom.h"
#include "tools/citygen/RoadPlan.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Columns are x from west to east, rows are z from south to north. The name arrays share these
// indices, so a street and its name must move together.
constexpr std::array<float, 7> kColumns = {-640, -420, -200, 20, 240, 460, 680};
constexpr std::array<float, 7> kRows = {-500, -310, -120, 70, 260, 450, 620};
constexpr std::array<const char*, 7> kColumnNames = {"Park Drive",     "Elm Street",  "Oak Street",  "Central Avenue",
                                                     "Pine Street",    "Cedar Street", "East Street"};
constexpr std::array<const char*, 7> kRowNames = {"Dock Street", "Market Street", "Mill Street", "Main Avenue",
                                                  "Hill Street", "Crescent",      "Station Street"};
constexpr int kAvenueColumn = 3;
constexpr int kAvenueRow = 3;

// The ring road: a rounded rectangle.
constexpr float kRingWest = -860, kRingEast = 860, kRingSouth = -680, kRingNorth = 880, kRingRadius = 120;

// The railway runs north from the station, crosses Rail Street at grade and passes under the ring.
constexpr float kRailX = 360, kRailStart = 695, kRailEnd = 1000, kRailWidth = 8, kRailStreetZ = 780;
// Positions along x, symmetrical about the track at 360: 150 m of ramp up, 60 m of level deck and
// 150 m down.
constexpr float kOverpassHeight = 7, kRampStart = 180, kDeckStart = 330, kDeckEnd = 390, kRampEnd = 540;

// The coast, the harbour basin beside the ring road and the piers.
constexpr float kCoastZ = -770, kBasinWest = -300, kBasinEast = -60, kBasinZ = -706;
// The road stops 20 m short of the pier's tip.
constexpr float kPierHalfWidth = 45, kPierEndZ = -905, kPierRoadEndZ = -885;
constexpr float kCargoPierWest = 480, kCargoPierEast = 560, kCargoPierEndZ = -860;

// The city wall along the west, north and east edges, reaching a little into the sea at both ends.
constexpr float kWallLine = 985, kWallIntoSea = 30, kWallHeight = 4, kWallThickness = 1.2f;

// Flat at both ends, so a ramp meets the ground and the deck without a kink. The clamp makes
// positions before the ramp give 0.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Halfway up the west ramp, at x = 255, t is 0.5 and the road is 3.5 m high. West of 180 and east
// of 540 the clamp in Smooth yields 0.
float OverpassHeight(float x) {
    if (x <= kDeckStart) return kOverpassHeight * Smooth((x - kRampStart) / (kDeckStart - kRampStart));
    if (x >= kDeckEnd) return kOverpassHeight * Smooth((kRampEnd - x) / (kRampEnd - kDeckEnd));
    return kOverpassHeight;
}

// Counter-clockwise from the west end of the south side, about one point per 2 m.
Line2 MakeRingLoop() {
    Line2 loop;
    // Leaves out the end point b, because the next arc starts exactly there. Repeating it would
    // create a segment of zero length, by which LoopParameter would divide.
    auto Straight = [&loop](glm::vec2 a, glm::vec2 b) {
        const int steps = static_cast<int>(glm::length(b - a) / 2.0f);
        for (int i = 0; i < steps; ++i) loop.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
    };
    auto Arc = [&loop](glm::vec2 centre, float fromDegrees) {
        for (int i = 0; i < 30; ++i) {
            // Thirty steps of 3 degrees stop at 87; the following straight supplies the point at
            // 90. On a 120 m radius the points are about 6.3 m apart.
            const float a = (fromDegrees + 3.0f * static_cast<float>(i)) * 0.017453292519943295f;
            loop.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * kRingRadius);
        }
    };
    const float r = kRingRadius;
    Straight({kRingWest + r, kRingSouth}, {kRingEast - r, kRingSouth});
    Arc({kRingEast - r, kRingSouth + r}, -90.0f);
    Straight({kRingEast, kRingSouth + r}, {kRingEast, kRingNorth - r});
    Arc({kRingEast - r, kRingNorth - r}, 0.0f);
    Straight({kRingEast - r, kRingNorth}, {kRingWest + r, kRingNorth});
    Arc({kRingWest + r, kRingNorth - r}, 90.0f);
    Straight({kRingWest, kRingNorth - r}, {kRingWest, kRingSouth + r});
    Arc({kRingWest + r, kRingSouth + r}, 180.0f);
    return loop;
}

// Arc length along the closed loop of the point nearest to p.
float LoopParameter(const Line2& loop, glm::vec2 p) {
    // Projects p onto each segment, including the closing one from last to first point, and keeps
    // the nearest. Distance counts from the west end of the south side, at x = -740, so a junction
    // at x = -420 on that side gets 320.
    float best = 1e30f, bestS = 0.0f, at = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const glm::vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            bestS = at + t * glm::length(ab);
        }
        at += glm::length(ab);
    }
    return bestS;
}

// Cuts the loop from s0 forward to s1. When s1 is not greater, the piece runs through the loop's
// start: from 5915 m to 320 m on a loop of about 6354 m, it joins the last 439 m to the first 320
// m. The first point of the rest is skipped because it repeats the end of the first part.
Line2 LoopPart(const Line2& loop, float s0, float s1) {
    Line2 closed = loop;
    closed.push_back(loop.front());
    const float total = LineLength(closed);
    if (s1 > s0) return SubLine(closed, s0, s1);
    Line2 part = SubLine(closed, s0, total);
    const Line2 rest = SubLine(closed, 0.0f, s1);
    part.insert(part.end(), rest.begin() + 1, rest.end());
    return part;
}

BoxData Box(glm::vec3 centre, glm::vec3 size, float yaw = 0.0f) { return {centre, size, yaw}; }

} // namespace

void CityLayout::Build(CityData& city) {
    // Feeds the grid jitter alone; the rest of the layout is fixed or follows from the junctions.
    GenRandom random(params_.seed, 11);
    RoadPlan plan;
    const float jitter = params_.gridJitter;

    // Indexed by column, then row. Junctions are created in that order too, which decides the
    // jitter each one gets.
    std::array<std::array<int, 7>, 7> node{};
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 7; ++r) {
            const float jx = random.Uniform(-jitter, jitter);
            const float jz = random.Uniform(-jitter, jitter);
            node[c][r] = plan.AddNode({kColumns[c] + jx, kRows[r] + jz});
        }
    // Reads the position after jitter; using kColumns or kRows instead would miss the real
    // junction.
    auto P = [&plan](int n) { return plan.NodePosition(n); };

    // The grid: east-west rows, then north-south columns.
    std::array<std::array<int, 7>, 6> east{};
    // The index names the starting junction: east[c][r] runs from node[c][r] to node[c + 1][r],
    // and north[c][r] from node[c][r] to node[c][r + 1].
    std::array<std::array<int, 6>, 7> north{};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c) {
            const RoadKind kind = r == kAvenueRow ? RoadKind::Avenue : RoadKind::Street;
            float bulge = 0.0f;
            // The blocks west of column 2 stay straight. The park below draws its north side as a
            // straight line between junctions, so a bow there would not match it.
            if (r == 5 && c >= 2) bulge = -24.0f; // the Crescent bows north
            // Alternate signs make Dock Street wave: -10 for the first block, 10 for the second.
            if (r == 0) bulge = c % 2 ? 10.0f : -10.0f;
            east[c][r] = bulge != 0.0f ? plan.AddCurvedEdge(node[c][r], node[c + 1][r], bulge, kind, kRowNames[r])
                                       : plan.AddStraightEdge(node[c][r], node[c + 1][r], kind, kRowNames[r]);
        }
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            const RoadKind kind = c == kAvenueColumn ? RoadKind::Avenue : RoadKind::Street;
            float bulge = 0.0f;
            if (c == 0 && r != 3 && r != 4) bulge = r % 2 ? -18.0f : 18.0f; // Park Drive winds, except along the park
            if (c == 5) bulge = r % 2 ? 14.0f : -14.0f;
            north[c][r] = bulge != 0.0f ? plan.AddCurvedEdge(node[c][r], node[c][r + 1], bulge, kind, kColumnNames[c])
                                        : plan.AddStraightEdge(node[c][r], node[c][r + 1], kind, kColumnNames[c]);
        }
    // The ids of these three edges must not be used again further down. Their end junctions
    // remain, and Park Lane and Hazel Close are attached to two of them.
    plan.Remove(east[0][4]);  // the park spans two blocks
    plan.Remove(east[4][2]);  // the civic square's superblock
    plan.Remove(north[2][4]); // a long block reached by a close

    // One-lane side streets through blocks, and closes that end in a turning circle.
    {
        // Splitting gives a new junction inside the block. Using b for both pieces lets Rose Lane
        // cross Market Street at a proper junction.
        const int a = plan.Split(east[0][0]), b = plan.Split(east[0][1]), c = plan.Split(east[0][2]);
        plan.AddStraightEdge(a, b, RoadKind::Lane, "Rose Lane");
        plan.AddStraightEdge(b, c, RoadKind::Lane, "Rose Lane");
    }
    plan.AddStraightEdge(plan.Split(north[1][1]), plan.Split(north[2][1]), RoadKind::Lane, "Ivy Lane");
    plan.AddStraightEdge(plan.Split(north[5][5]), plan.Split(north[6][5]), RoadKind::Lane, "Birch Lane");
    plan.AddStraightEdge(plan.Split(east[2][5]), plan.Split(east[2][6]), RoadKind::Lane, "Maple Lane");
    plan.AddStraightEdge(plan.Split(east[1][5]), plan.Split(east[1][6]), RoadKind::Lane, "Ash Lane");
    // Runs north in the place of the removed piece of Oak Street. Before jitter it ends at z =
    // 350, 100 m short of the Crescent.
    plan.AddDeadEnd(node[2][4], P(node[2][4]) + glm::vec2(0.0f, 90.0f), RoadKind::Lane, "Hazel Close");
    {
        const int m = plan.Split(east[4][5]);
        plan.AddDeadEnd(m, P(m) + glm::vec2(0.0f, -85.0f), RoadKind::Lane, "Willow Close");
    }
    // Park Lane enters where the removed row-4 street was. The end is kept because the "Park"
    // place is set from it.
    const glm::vec2 parkLaneEnd = P(node[1][4]) + glm::vec2(-70.0f, 0.0f);
    plan.AddDeadEnd(node[1][4], parkLaneEnd, RoadKind::Lane, "Park Lane");

    // Connections to the ring road and the rail district in the north.
    std::vector<int> ringNodes;
    // Indexed by column like the grid; entries for columns not listed in the loop stay 0 and must
    // not be used.
    std::array<int, 7> south{};
    for (const int c : {1, 3, 4}) {
        // Shares the x of the grid junction, so the connection runs due south and ends on the
        // ring's straight side.
        south[c] = plan.AddNode({P(node[c][0]).x, kRingSouth});
        plan.AddStraightEdge(node[c][0], south[c], c == kAvenueColumn ? RoadKind::Avenue : RoadKind::Street, kColumnNames[c]);
        ringNodes.push_back(south[c]);
    }
    std::array<int, 7> rail{};
    for (const int c : {1, 3, 6}) {
        rail[c] = plan.AddNode({P(node[c][6]).x, kRailStreetZ});
        // The ring's north side is straight just between x = -740 and 740. East Street stands at
        // 680, so a jitter above 60 m could put this junction off the ring.
        const int ring = plan.AddNode({P(node[c][6]).x, kRingNorth});
        const RoadKind kind = c == kAvenueColumn ? RoadKind::Avenue : RoadKind::Street;
        plan.AddStraightEdge(node[c][6], rail[c], kind, kColumnNames[c]);
        plan.AddStraightEdge(rail[c], ring, kind, kColumnNames[c]);
        ringNodes.push_back(ring);
    }
    // Passes the track at x = 360, between columns 3 and 6. The gap in the railway fences is
    // computed for this road's kind, Street.
    plan.AddStraightEdge(rail[1], rail[3], RoadKind::Street, "Rail Street");
    plan.AddStraightEdge(rail[3], rail[6], RoadKind::Street, "Rail Street");
    for (const int r : {1, 3, 5}) {
        const RoadKind kind = r == kAvenueRow ? RoadKind::Avenue : RoadKind::Street;
        const int west = plan.AddNode({kRingWest, P(node[0][r]).y});
        plan.AddStraightEdge(node[0][r], west, kind, kRowNames[r]);
        const int eastEnd = plan.AddNode({kRingEast, P(node[6][r]).y});
        plan.AddStraightEdge(node[6][r], eastEnd, kind, kRowNames[r]);
        ringNodes.push_back(west);
        ringNodes.push_back(eastEnd);
    }
    // The pier is centred on the jittered Pine Street, so the shoreline below shifts with it.
    const float pierX = P(south[4]).x;
    plan.AddDeadEnd(south[4], {pierX, kPierRoadEndZ}, RoadKind::Street, "Pier Road");

    // The ring road between its junctions, in order around the loop.
    ringLoop_ = MakeRingLoop();
    std::vector<std::pair<float, int>> around;
    // Sorting by distance along the loop turns the junctions into neighbours, whatever order they
    // were added in.
    for (const int n : ringNodes) around.push_back({LoopParameter(ringLoop_, P(n)), n});
    std::sort(around.begin(), around.end());
    int overpassEdge = -1;
    for (std::size_t i = 0; i < around.size(); ++i) {
        const auto& [s0, a] = around[i];
        const auto& [s1, b] = around[(i + 1) % around.size()];
        // The last junction is paired with the first, so s1 is then smaller than s0 and LoopPart
        // wraps around.
        Line2 shape = LoopPart(ringLoop_, s0, s1);
        // Replaces the computed ends with the junctions' own positions, so that rounding cannot
        // leave a gap between edge and node.
        shape.front() = P(a);
        shape.back() = P(b);
        const int edge = plan.AddEdge(a, b, std::move(shape), RoadKind::Highway, "Ring Road");
        // Points on the straight are 2 m apart, so the 10 m window around the track finds the
        // edge. The whole rise from x = 180 to 540 must lie in this one edge, as no other gets a
        // height; Central Avenue and East Street, at about 20 and 680, leave room for it.
        for (const glm::vec2& p : plan.EdgeAt(edge).shape)
            if (std::abs(p.y - kRingNorth) < 1.0f && std::abs(p.x - kRailX) < 5.0f) overpassEdge = edge;
    }
    plan.EdgeAt(overpassEdge).height = [](glm::vec2 p) {
        return std::abs(p.y - kRingNorth) < 2.0f ? OverpassHeight(p.x) : 0.0f;
    };

    // Heights have to be set before this call writes the roads. The result maps an edge id to its
    // index in city.roads, which the bridge needs for the road's name.
    const std::vector<int> roadOfEdge = plan.Build(city);

    // The sea, counter-clockwise, with the harbour basin and two piers cut out of it.
    city.sea.level = -1.5f;
    // Piers are land, so the outline steps around them from east to west. The pier's sides, about
    // 195 and 285, must stay between the basin's edge at -60 and the cargo pier at 480, or the
    // outline would cross itself.
    city.sea.shore = {{-1000, -1000},
                      {1000, -1000},
                      {1000, kCoastZ},
                      {kCargoPierEast, kCoastZ},
                      {kCargoPierEast, kCargoPierEndZ},
                      {kCargoPierWest, kCargoPierEndZ},
                      {kCargoPierWest, kCoastZ},
                      {pierX + kPierHalfWidth, kCoastZ},
                      {pierX + kPierHalfWidth, kPierEndZ},
                      {pierX - kPierHalfWidth, kPierEndZ},
                      {pierX - kPierHalfWidth, kCoastZ},
                      {kBasinEast, kCoastZ},
                      {kBasinEast, kBasinZ},
                      {kBasinWest, kBasinZ},
                      {kBasinWest, kCoastZ},
                      {-1000, kCoastZ}};

    // The side walls run from z = -800 to 985.6. Reaching half a thickness past the north wall's
    // centreline closes the corners; the south is left to the sea.
    const float wallSouth = kCoastZ - kWallIntoSea, wallNorth = kWallLine + kWallThickness * 0.5f;
    for (const float side : {-1.0f, 1.0f})
        city.boundary.walls.push_back(Box({side * kWallLine, kWallHeight * 0.5f, (wallSouth + wallNorth) * 0.5f},
                                          {kWallThickness, kWallHeight, wallNorth - wallSouth}));
    city.boundary.walls.push_back(Box({0.0f, kWallHeight * 0.5f, kWallLine}, {2.0f * kWallLine, kWallHeight, kWallThickness}));

    // The park: the two blocks west of Elm Street between Main Avenue and the Crescent.
    const Line2 parkBlock = {P(node[0][3]), P(node[1][3]), P(node[1][4]), P(node[1][5]), P(node[0][5]), P(node[0][4])};
    // Has to be the first park added, because the pitch takes its centre from parks[0].
    city.parks.push_back({"City Park", InsetPolygon(parkBlock, 14.0f)});
    const Line2 squareBlock = {P(node[4][1]), P(node[5][1]), P(node[5][3]), P(node[4][3])};
    // The block's outline is straight although Cedar Street bows by up to 14 m along it; the 58 m
    // inset leaves ample room for that.
    city.parks.push_back({"Civic Square", InsetPolygon(squareBlock, 58.0f)});

    // The pitch, north of Park Lane.
    const glm::vec2 parkSouth = (P(node[0][3]) + P(node[1][3])) * 0.5f, parkNorth = (P(node[0][5]) + P(node[1][5])) * 0.5f;
    // Jitter tilts the park slightly, so the pitch follows the line between the middles of its
    // south and north sides.
    const float pitchYaw = YawDegrees(parkNorth - parkSouth);
    // The 75 m puts the near goal line about 22.5 m north of Park Lane, since half the pitch is
    // 52.5 m long.
    const glm::vec2 pitchCentre(Centroid(city.parks[0].area).x, P(node[1][4]).y + 75.0f);
    const glm::vec2 pitchForward = glm::normalize(parkNorth - parkSouth);
    auto& pitch = city.pitch;
    pitch.center = {{pitchCentre.x, 0.0f, pitchCentre.y}, pitchYaw};
    pitch.size = {68.0f, 105.0f};
    for (const float side : {1.0f, -1.0f}) {
        // The extra 1 m is half the goal's depth, so its front stands on the goal line. Side 1
        // comes first, which makes goals[0] the north goal, the one that gets the trigger.
        const glm::vec2 g = pitchCentre + pitchForward * (side * (pitch.size.y * 0.5f + 1.0f));
        pitch.goals.push_back(Box({g.x, 1.22f, g.y}, {7.6f, 2.44f, 2.0f}, pitchYaw));
    }
    pitch.goalTrigger = Box({pitch.goals[0].center.x, 1.1f, pitch.goals[0].center.z}, {7.0f, 2.2f, 1.6f}, pitchYaw);
    pitch.ball = {pitchCentre.x, 0.0f, pitchCentre.y};
    // Adds 6 m along the sides and 8 m at the ends; the goals reach 2 m into the latter.
    reserved_.push_back(RectangleCorners(pitchCentre, pitch.size + glm::vec2(12.0f, 16.0f), pitchYaw));

    // The railway, its crossing with Rail Street and the fences that keep cars off the track.
    auto& railway = city.railway;
    railway.track = {{kRailX, 0.0f, kRailStart}, {kRailX, 0.0f, kRailEnd}};
    railway.width = kRailWidth;
    railway.crossings.push_back({{kRailX, 0.0f, kRailStreetZ}, 0.0f});
    // Measured from Rail Street's centreline: half the carriageway and 2 m more, so the fences
    // stop clear of passing cars.
    const float gap = CarriagewayOf(RoadKind::Street).width * 0.5f + 2.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = kRailX + side * (kRailWidth * 0.5f + 0.5f);
        const float z0 = kRailStart, z1 = kRailStreetZ - gap, z2 = kRailStreetZ + gap, z3 = kRailEnd;
        railway.trainWay.push_back(Box({x, 1.0f, (z0 + z1) * 0.5f}, {0.3f, 2.0f, z1 - z0}));
        railway.trainWay.push_back(Box({x, 1.0f, (z2 + z3) * 0.5f}, {0.3f, 2.0f, z3 - z2}));
    }

    // The overpass carrying the ring road over the railway.
    BridgeData bridge;
    bridge.name = "Rail Overpass";
    bridge.road = city.roads[roadOfEdge[overpassEdge]].name;
    const float deckWidth = CarriagewayOf(RoadKind::Highway).width + 1.0f;
    // Centred 0.6 m below road height with a thickness of 1.2 m, so the top is at 7 m and the
    // underside at 5.8 m, where the pillars end. The extra 10 m let it overlap the ramps' road by
    // 5 m at either end.
    bridge.deck.push_back(Box({kRailX, kOverpassHeight - 0.6f, kRingNorth}, {kDeckEnd - kDeckStart + 10.0f, 1.2f, deckWidth}));
    for (const float x : {kRailX - 22.0f, kRailX + 22.0f})
        for (const float z : {kRingNorth - 8.0f, kRingNorth + 8.0f})
            bridge.pillars.push_back(Box({x, (kOverpassHeight - 1.2f) * 0.5f, z}, {1.6f, kOverpassHeight - 1.2f, 1.6f}));
    const float deckLow = kRailX - (kDeckEnd - kDeckStart + 10.0f) * 0.5f, deckHigh = kRailX + (kDeckEnd - kDeckStart + 10.0f) * 0.5f;
    // The ramps are filled with upright blocks up to the deck's ends at x = 325 and 395. Each side
    // is 145 m long and gets 14 blocks of about 10.4 m.
    for (const auto& [from, to] : {std::pair{kRampStart, deckLow}, std::pair{deckHigh, kRampEnd}}) {
        const int steps = static_cast<int>((to - from) / 10.0f);
        for (int i = 0; i < steps; ++i) {
            const float x0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            const float x1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
            // The lower end decides the height, and 5 cm come off, so a block never pokes through
            // the sloping road above it.
            const float top = std::min(OverpassHeight(x0), OverpassHeight(x1)) - 0.05f;
            // Drops blocks too flat to matter: the two lowest on either side, while the third is
            // about 0.31 m high and stays.
            if (top < 0.3f) continue;
            bridge.ramps.push_back(Box({(x0 + x1) * 0.5f, top * 0.5f, kRingNorth}, {x1 - x0, top, deckWidth - 1.0f}));
        }
    }
    city.bridges.push_back(std::move(bridge));

    // The station closes the south end of the track.
    const glm::vec2 stationCentre(kRailX, 675.0f);
    // Covers z from 655 to 695, where the track begins. The lot reserved next runs from 615 to 695
    // and so protects the building as well as its forecourt.
    city.buildings.push_back({stationCentre, {70.0f, 40.0f}, 0.0f, 12.0f, "station", 0});
    // Its forecourt reaches down to Station Street.
    reserved_.push_back(RectangleCorners(stationCentre - glm::vec2(0.0f, 20.0f), {70.0f, 80.0f}, 0.0f));

    // The garage faces Mill Street between Elm and Oak Street, with its door on a short apron.
    {
        // This edge is not split above, so its middle is the middle of the whole block.
        const RoadPlan::Edge& street = plan.EdgeAt(east[1][2]);
        const float half = CarriagewayOf(street.kind).width * 0.5f;
        glm::vec2 tangent;
        const glm::vec2 mid = PointAt(street.shape, LineLength(street.shape) * 0.5f, &tangent);
        glm::vec2 out = Perpendicular(tangent);
        if (out.y < 0.0f) out = -out; // the north side
        const float yaw = YawDegrees(out);
        const float sidewalk = params_.sidewalkWidth;
        const glm::vec2 door = mid + out * (half + sidewalk + 2.0f);
        city.garage.point = {{door.x, 0.0f, door.y}, yaw};
        city.garage.trigger = Box({door.x, 2.0f, door.y}, {8.0f, 4.0f, 4.0f}, yaw);
        // The hall is 24 m deep, so its near side lies 4 m behind the sidewalk. The door point
        // sits in the middle of that apron, and the trigger's 4 m depth spans it.
        const glm::vec2 hall = mid + out * (half + sidewalk + 4.0f + 12.0f);
        city.buildings.push_back({hall, {30.0f, 24.0f}, yaw, 8.0f, "garage", 0});
        reserved_.push_back(RectangleCorners(hall, {30.0f, 24.0f}, yaw));
        reserved_.push_back(RectangleCorners(door, {14.0f, 4.5f}, yaw));
        places_.push_back({"Garage", door});
    }

    // East of the crossing of the two avenues. The places are handed to PickSites by the generator
    // and are set here because several depend on jittered junctions.
    places_.push_back({"Downtown", P(node[3][3]) + glm::vec2(70.0f, 0.0f)});
    places_.push_back({"Harbour", {(kBasinWest + kBasinEast) * 0.5f, kRingSouth}});
    places_.push_back({"Pier", {pierX, kPierRoadEndZ + 40.0f}});
    places_.push_back({"Park", parkLaneEnd + glm::vec2(25.0f, 0.0f)});
    places_.push_back({"Station", {kRailX, P(node[4][6]).y}});
    places_.push_back({"Ring Road", {kRingEast, 250.0f}});
}
