/*
 * Cross-checks roads and junctions against each other and collects the problems as text. Names are
 * indexed first, since both later checks look up the other side by name. Roads are then checked
 * for ends that point at a junction, and junctions for the ends they list, so a broken link can be
 * reported from both sides.
 */
#include "game/world/RoadNetworkValidator.h"

#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

const char* EndName(RoadEnd end) { return end == RoadEnd::First ? "first" : "last"; }

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

class Checker {
public:
    // Keeps a reference to the city, and the indexes hold pointers into it, so the city must
    // outlive the checker and stay unchanged.
    explicit Checker(const CityData& city) : city_(city) {}

    std::vector<std::string> Run() {
        IndexNames();
        for (const RoadData& road : city_.roads) CheckRoad(road);
        for (const JunctionData& junction : city_.junctions) CheckJunction(junction);
        // Moves the list out, so a checker is good for one run.
        return std::move(problems_);
    }

private:
    // On a duplicate name emplace keeps the earlier entry, so later lookups by that name see the
    // first road or junction.
    void IndexNames() {
        for (const RoadData& road : city_.roads)
            if (!roads_.emplace(road.name, &road).second) Problem("two roads are named " + Quoted(road.name));
        for (const JunctionData& junction : city_.junctions)
            if (!junctions_.emplace(junction.name, &junction).second)
                Problem("two junctions are named " + Quoted(junction.name));
    }

    void CheckRoad(const RoadData& road) {
        const std::string who = "road " + Quoted(road.name);
        if (road.waypoints.size() < 2) {
            std::ostringstream text;
            text << who << " has " << road.waypoints.size() << " waypoint(s); a road needs at least 2";
            Problem(text.str());
            // Stops here because the end checks assume real ends: with no waypoints, size() - 1 in
            // CheckRoadEnd would wrap around.
            return;
        }
        // Only the first end is required. A road may lack a last connect point, and RoadSurface
        // then closes it with a turning circle.
        if (!road.first) Problem(who + ": waypoint 0 has no connect point");
        CheckRoadEnd(road, RoadEnd::First);
        CheckRoadEnd(road, RoadEnd::Last);
    }

    void CheckRoadEnd(const RoadData& road, RoadEnd end) {
        const auto& point = end == RoadEnd::First ? road.first : road.last;
        if (!point) return;
        std::ostringstream who;
        who << "road " << Quoted(road.name) << ": the connect point on waypoint "
            << (end == RoadEnd::First ? 0 : road.waypoints.size() - 1);
        if (point->junction.empty()) {
            Problem(who.str() + " names no junction");
            return;
        }
        const auto found = junctions_.find(point->junction);
        if (found == junctions_.end()) {
            Problem(who.str() + " names junction " + Quoted(point->junction) + ", which does not exist");
            return;
        }
        // The link must go both ways, and the same end must match: a junction listing only the
        // road's first end does not satisfy its last.
        for (const RoadEndRef& ref : found->second->connectPoints)
            if (ref.road == road.name && ref.end == end) return;
        Problem(who.str() + " names junction " + Quoted(point->junction) + ", which does not list it");
    }

    void CheckJunction(const JunctionData& junction) {
        const std::string who = "junction " + Quoted(junction.name);
        // Too few ends is reported without returning, so those that are listed still get checked.
        if (junction.connectPoints.size() < 2) {
            std::ostringstream text;
            text << who << " lists " << junction.connectPoints.size()
                 << " road end(s); a junction needs at least two";
            Problem(text.str());
        }
        std::set<std::pair<std::string, RoadEnd>> seen;
        for (const RoadEndRef& ref : junction.connectPoints) {
            const std::string end = std::string("the ") + EndName(ref.end) + " end of road " + Quoted(ref.road);
            // A repeated end is reported once per repeat and not examined again.
            if (!seen.emplace(ref.road, ref.end).second) {
                Problem(who + " lists " + end + " twice");
                continue;
            }
            const auto found = roads_.find(ref.road);
            if (found == roads_.end()) {
                Problem(who + " lists road " + Quoted(ref.road) + ", which does not exist");
                continue;
            }
            const auto& point = ref.end == RoadEnd::First ? found->second->first : found->second->last;
            if (!point)
                Problem(who + " lists " + end + ", which has no connect point");
            else if (point->junction != junction.name && !point->junction.empty() &&
                     junctions_.count(point->junction) != 0)
                Problem(who + " lists " + end + ", whose connect point names junction " + Quoted(point->junction));
        }
    }

    void Problem(std::string text) { problems_.push_back(std::move(text)); }

    const CityData& city_;
    std::map<std::string, const RoadData*> roads_;
    std::map<std::string, const JunctionData*> junctions_;
    std::vector<std::string> problems_;
};

} // namespace

std::vector<std::string> ValidateRoadNetwork(const CityData& city) { return Checker(city).Run(); }
