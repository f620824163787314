/*
 * Builds the whole city as one JSON tree and hands it to FormatJson for the text. Small writers
 * turn a pose, box, road or junction into a JSON object, and List applies a writer to each element
 * of a vector, while types used in a single place are written by a lambda where they occur.
 * Lengths pass through M and angles through Deg, so the rounding is settled in two functions. The
 * tree keeps its members in the order they are assigned, so moving a line here moves the member in
 * the output.
 */
#include "tools/citygen/CityWriter.h"

#include "game/world/CityLoader.h"
#include "tools/citygen/JsonFormat.h"

namespace {

using nlohmann::ordered_json;

double M(float v) { return Rounded(v, 2); }
// Rounds before it wraps, because rounding can itself reach a full turn: 359.97 becomes 360.0 and
// then 0. At most one turn is taken off, and a negative yaw keeps its sign.
double Deg(float v) {
    const double d = Rounded(v, 1);
    return d >= 360.0 ? d - 360.0 : d;
}
ordered_json V2(glm::vec2 v) { return ordered_json::array({M(v.x), M(v.y)}); }
ordered_json V3(glm::vec3 v) { return ordered_json::array({M(v.x), M(v.y), M(v.z)}); }

ordered_json PoseJson(const Pose& p) {
    ordered_json j;
    j["position"] = V3(p.position);
    j["yaw"] = Deg(p.yaw);
    return j;
}

// Position and yaw stand beside the name, not in a nested pose object; the props further down do
// the same.
ordered_json NamedPoseJson(const NamedPose& p) {
    ordered_json j;
    j["name"] = p.name;
    j["position"] = V3(p.pose.position);
    j["yaw"] = Deg(p.pose.yaw);
    return j;
}

ordered_json BoxJson(const BoxData& b) {
    ordered_json j;
    j["center"] = V3(b.center);
    j["size"] = V3(b.size);
    j["yaw"] = Deg(b.yaw);
    return j;
}

// Starts from an explicit array so that an empty vector is written as [] and not as null. `write`
// may be one of the functions above or a lambda.
template <class T, class F> ordered_json List(const std::vector<T>& items, F write) {
    ordered_json out = ordered_json::array();
    for (const T& item : items) out.push_back(write(item));
    return out;
}

ordered_json RoadJson(const RoadData& road) {
    ordered_json j;
    j["name"] = road.name;
    j["kind"] = RoadKindName(road.kind);
    j["width"] = M(road.width);
    // An end that is not set leaves its member out altogether. The first end also carries
    // twoLineWay and moreDistanceToCenter, the last one only its junction.
    if (road.first) {
        ordered_json first;
        first["junction"] = road.first->junction;
        first["twoLineWay"] = road.first->twoLineWay;
        first["moreDistanceToCenter"] = M(road.first->moreDistanceToCenter);
        j["first"] = first;
    }
    if (road.last) j["last"] = ordered_json{{"junction", road.last->junction}};
    j["waypoints"] = List(road.waypoints, V3);
    return j;
}

ordered_json JunctionJson(const JunctionData& junction) {
    ordered_json j;
    j["name"] = junction.name;
    j["position"] = V3(junction.position);
    j["connectPoints"] = List(junction.connectPoints, [](const RoadEndRef& ref) {
        ordered_json e;
        e["road"] = ref.road;
        // The end is stored as a word, so the file does not depend on the enum's numeric values.
        e["end"] = ref.end == RoadEnd::First ? "first" : "last";
        return e;
    });
    return j;
}

} // namespace

std::string CityJson(const CityData& city) {
    ordered_json root;
    root["format"] = kCityFormat;
    root["version"] = kCityFormatVersion;
    // The library turns a braced list into an object when each element is a pair that starts with
    // a string; otherwise it would become an array. The garage and the boundary rely on this too.
    root["bounds"] = {{"min", V2(city.boundsMin)}, {"max", V2(city.boundsMax)}};
    ordered_json map;
    map["image"] = city.map.image;
    map["pixelsPerMetre"] = M(city.map.pixelsPerMetre);
    map["corner"] = V2(city.map.corner);
    map["size"] = V2(city.map.size);
    root["map"] = map;
    root["navMesh"] = city.navMesh;
    root["garage"] = {{"point", PoseJson(city.garage.point)}, {"trigger", BoxJson(city.garage.trigger)}};
    root["spawnPoints"] = List(city.spawnPoints, PoseJson);
    root["destinations"] = List(city.destinations, NamedPoseJson);
    root["missionSites"] = List(city.missionSites, NamedPoseJson);
    root["junctions"] = List(city.junctions, JunctionJson);
    root["roads"] = List(city.roads, RoadJson);
    ordered_json sea;
    sea["level"] = M(city.sea.level);
    sea["shore"] = List(city.sea.shore, V2);
    root["sea"] = sea;
    root["parks"] = List(city.parks, [](const ParkData& p) {
        ordered_json j;
        j["name"] = p.name;
        j["area"] = List(p.area, V2);
        return j;
    });
    ordered_json pitch;
    pitch["center"] = PoseJson(city.pitch.center);
    pitch["size"] = V2(city.pitch.size);
    pitch["goals"] = List(city.pitch.goals, BoxJson);
    pitch["goalTrigger"] = BoxJson(city.pitch.goalTrigger);
    pitch["ball"] = V3(city.pitch.ball);
    root["pitch"] = pitch;
    ordered_json railway;
    railway["width"] = M(city.railway.width);
    railway["track"] = List(city.railway.track, V3);
    railway["crossings"] = List(city.railway.crossings, PoseJson);
    railway["trainWay"] = List(city.railway.trainWay, BoxJson);
    root["railway"] = railway;
    root["boundary"] = {{"walls", List(city.boundary.walls, BoxJson)}};
    root["bridges"] = List(city.bridges, [](const BridgeData& b) {
        ordered_json j;
        j["name"] = b.name;
        j["road"] = b.road;
        j["deck"] = List(b.deck, BoxJson);
        j["pillars"] = List(b.pillars, BoxJson);
        j["ramps"] = List(b.ramps, BoxJson);
        return j;
    });
    root["sidewalks"] = List(city.sidewalks, [](const SidewalkData& s) {
        ordered_json j;
        j["name"] = s.name;
        j["road"] = s.road;
        j["width"] = M(s.width);
        j["path"] = List(s.path, V3);
        j["points"] = List(s.points, PoseJson);
        return j;
    });
    root["buildings"] = List(city.buildings, [](const BuildingData& b) {
        ordered_json j;
        j["center"] = V2(b.center);
        j["size"] = V2(b.size);
        j["yaw"] = Deg(b.yaw);
        j["height"] = M(b.height);
        j["style"] = b.style;
        j["variant"] = b.variant;
        return j;
    });
    root["props"] = List(city.props, [](const PropData& p) {
        ordered_json j;
        j["kind"] = p.kind;
        j["position"] = V3(p.pose.position);
        j["yaw"] = Deg(p.pose.yaw);
        j["breakable"] = p.breakable;
        return j;
    });
    root["trees"] = List(city.trees, [](const TreeData& t) {
        ordered_json j;
        j["position"] = V3(t.position);
        j["height"] = M(t.height);
        return j;
    });
    return FormatJson(root);
}
