/*
 * Turns the city's JSON into a CityData, or into one error text that names the file and the place.
 * LoadCity reads the file and hands the text to ParseCity, which parses it, walks it with Reader
 * and the Read functions, and then has the road network validated. Below ParseCity, format errors
 * travel as FormatError exceptions; callers outside see only false and the error text.
 * LoadCityNavMesh comes after a successful load, because it needs the file name stored in the
 * city.
 */
#include "game/world/CityLoader.h"

#include "game/world/RoadNetworkValidator.h"

#include "engine/assets/JsonParse.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

using nlohmann::json;

// Thrown by Reader and turned into text in ParseCity. It does not derive from std::exception, so a
// handler for that type would miss it.
struct FormatError {
    std::string place;
    std::string what;
};

// Reads one value at a named place; every failure says where.
class Reader {
public:
    // Keeps a reference to the JSON value, so the document must outlive each Reader made from it.
    // The place is a copy and grows with each step down.
    Reader(const json& value, std::string place) : value_(value), place_(std::move(place)) {}

    // A missing key throws here, but a null one passes and fails later in the typed read. Optional
    // keys need Has first.
    Reader operator[](const char* key) const {
        RequireObject();
        const auto found = value_.find(key);
        const std::string place = Join(key);
        if (found == value_.end()) throw FormatError{place, "is missing"};
        return Reader(*found, place);
    }
    bool Has(const char* key) const {
        RequireObject();
        const auto found = value_.find(key);
        // An explicit null counts as absent, so "last": null means the same as leaving the key
        // out.
        return found != value_.end() && !found->is_null();
    }
    std::size_t Size() const {
        if (!value_.is_array()) Fail("expected an array");
        return value_.size();
    }
    // Does not check the index; callers test the array's size beforehand.
    Reader At(std::size_t index) const {
        return Reader(value_[index], place_ + "[" + std::to_string(index) + "]");
    }
    // Names the element in later places, e.g. roads[3] ("Harbour Drive 1").
    Reader Named(const std::string& name) const { return Reader(value_, place_ + " (\"" + name + "\")"); }

    float Float() const {
        if (!value_.is_number()) Fail("expected a number");
        // Tested before the conversion, because a JSON number can exceed the range of a float.
        if (!engine::FitsFloat(value_)) Fail("is too large");
        return value_.get<float>();
    }
    float Positive() const {
        const float v = Float();
        if (!(v > 0.0f)) Fail("must be above 0");
        return v;
    }
    int Int() const {
        // Goes by how the number is written: 3 is accepted, 3.0 is a floating-point value and is
        // refused.
        if (!value_.is_number_integer()) Fail("expected a whole number");
        if (!engine::FitsInt(value_)) Fail("is too large");
        return value_.get<int>();
    }
    bool Bool() const {
        if (!value_.is_boolean()) Fail("expected true or false");
        return value_.get<bool>();
    }
    std::string String() const {
        if (!value_.is_string()) Fail("expected a text");
        return value_.get<std::string>();
    }
    glm::vec2 Vec2() const {
        if (!value_.is_array() || value_.size() != 2) Fail("expected [x, z]");
        // Going through At gives each component its own place, so a text in the second slot is
        // reported at center[1], not just at center.
        return {At(0).Float(), At(1).Float()};
    }
    glm::vec3 Vec3() const {
        if (!value_.is_array() || value_.size() != 3) Fail("expected [x, y, z]");
        return {At(0).Float(), At(1).Float(), At(2).Float()};
    }

    // Reads each element with the given function, in array order, and stops at the first one that
    // throws. An empty array gives an empty vector; callers that need elements check for that
    // themselves.
    template <class T, class F> std::vector<T> List(F read) const {
        std::vector<T> out;
        const std::size_t n = Size();
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) out.push_back(read(At(i)));
        return out;
    }

    // Never returns, and callers rely on it: ReadRoad, for example, dereferences its optional
    // right after the failing branch.
    [[noreturn]] void Fail(const std::string& what) const { throw FormatError{place_, what}; }

private:
    void RequireObject() const {
        if (!value_.is_object()) Fail("expected an object");
    }
    // The root has an empty place, so its keys appear as "roads" and not ".roads".
    std::string Join(const char* key) const { return place_.empty() ? key : place_ + "." + key; }

    const json& value_;
    std::string place_;
};

Pose ReadPose(const Reader& r) { return {r["position"].Vec3(), r["yaw"].Float()}; }

NamedPose ReadNamedPose(const Reader& r) {
    // The name is read first so that an error in the pose can already mention it.
    const std::string name = r["name"].String();
    return {name, ReadPose(r.Named(name))};
}

// The braces fill BoxData by position, so the order here must follow the order of its members. The
// same holds for the other Read functions that return a braced list.
BoxData ReadBox(const Reader& r) { return {r["center"].Vec3(), r["size"].Vec3(), r["yaw"].Float()}; }

std::vector<glm::vec2> ReadPolygon(const Reader& r) {
    auto points = r.List<glm::vec2>([](const Reader& p) { return p.Vec2(); });
    if (points.size() < 3) r.Fail("a polygon needs at least 3 points");
    return points;
}

// The two extra settings are required on the first end and not read at all on the last, where the
// defaults of RoadEndData stay.
RoadEndData ReadRoadEnd(const Reader& r, bool first) {
    RoadEndData end;
    end.junction = r["junction"].String();
    if (first) {
        end.twoLineWay = r["twoLineWay"].Bool();
        end.moreDistanceToCenter = r["moreDistanceToCenter"].Float();
        // Fails through the key's own Reader, so the message points at the setting and not at the
        // whole road end.
        if (end.moreDistanceToCenter < 0.0f) r["moreDistanceToCenter"].Fail("must not be below 0");
    }
    return end;
}

// Reads the name through the plain Reader and the rest through a named one. A zero width in the
// fourth road is then reported at roads[3] ("its name").width, which is easier to find than the
// index alone.
RoadData ReadRoad(const Reader& raw) {
    RoadData road;
    road.name = raw["name"].String();
    const Reader r = raw.Named(road.name);
    const auto kind = RoadKindFromName(r["kind"].String());
    if (!kind) r["kind"].Fail("expected lane, street, avenue or highway");
    road.kind = *kind;
    road.width = r["width"].Positive();
    road.waypoints = r["waypoints"].List<glm::vec3>([](const Reader& p) { return p.Vec3(); });
    // Both ends are optional; an absent one leaves the optional empty, which marks a dead end.
    if (r.Has("first")) road.first = ReadRoadEnd(r["first"], true);
    if (r.Has("last")) road.last = ReadRoadEnd(r["last"], false);
    return road;
}

// Checks only the form of each connect point. Whether the named road exists is not tested at this
// stage, since a junction is read without access to the list of roads.
JunctionData ReadJunction(const Reader& raw) {
    JunctionData junction;
    junction.name = raw["name"].String();
    const Reader r = raw.Named(junction.name);
    junction.position = r["position"].Vec3();
    junction.connectPoints = r["connectPoints"].List<RoadEndRef>([](const Reader& p) {
        RoadEndRef ref;
        ref.road = p["road"].String();
        const std::string end = p["end"].String();
        if (end == "first")
            ref.end = RoadEnd::First;
        else if (end == "last")
            ref.end = RoadEnd::Last;
        else
            p["end"].Fail("expected first or last");
        return ref;
    });
    return junction;
}

SidewalkData ReadSidewalk(const Reader& raw) {
    SidewalkData s;
    s.name = raw["name"].String();
    const Reader r = raw.Named(s.name);
    // Stored as a plain name; it is not looked up among the roads here.
    s.road = r["road"].String();
    s.width = r["width"].Positive();
    s.path = r["path"].List<glm::vec3>([](const Reader& p) { return p.Vec3(); });
    // One point has no direction, so a centre line needs two.
    if (s.path.size() < 2) r["path"].Fail("a path needs at least 2 points");
    s.points = r["points"].List<Pose>(ReadPose);
    if (s.points.empty()) r["points"].Fail("a sidewalk needs at least one point");
    return s;
}

BuildingData ReadBuilding(const Reader& r) {
    BuildingData b;
    b.center = r["center"].Vec2();
    b.size = r["size"].Vec2();
    // Vec2 accepts negative numbers, so the footprint needs its own test; height gets the same
    // through Positive.
    if (!(b.size.x > 0.0f && b.size.y > 0.0f)) r["size"].Fail("must be above 0");
    b.yaw = r["yaw"].Float();
    b.height = r["height"].Positive();
    b.style = r["style"].String();
    b.variant = r["variant"].Int();
    return b;
}

PropData ReadProp(const Reader& r) {
    return {r["kind"].String(), {r["position"].Vec3(), r["yaw"].Float()}, r["breakable"].Bool()};
}

TreeData ReadTree(const Reader& r) { return {r["position"].Vec3(), r["height"].Positive()}; }

// Fills the city section by section and throws at the first problem, which leaves the earlier
// sections already written. It therefore needs a scratch object, as ParseCity gives it. Every
// section key is required; most lists may be empty.
void ReadCity(const Reader& r, CityData& city) {
    // Format and version come before everything else, so a file of another kind is refused for
    // that reason and not for some missing field further down.
    if (r["format"].String() != kCityFormat) r["format"].Fail(std::string("expected \"") + kCityFormat + "\"");
    city.version = r["version"].Int();
    // Only the exact version passes; older files are refused just like newer ones.
    if (city.version != kCityFormatVersion) {
        std::ostringstream what;
        what << "version " << city.version << " is not supported (this game reads " << kCityFormatVersion << ")";
        r["version"].Fail(what.str());
    }
    city.boundsMin = r["bounds"]["min"].Vec2();
    city.boundsMax = r["bounds"]["max"].Vec2();
    const Reader map = r["map"];
    city.map = {map["image"].String(), map["pixelsPerMetre"].Positive(), map["corner"].Vec2(), map["size"].Vec2()};
    city.navMesh = r["navMesh"].String();
    city.roads = r["roads"].List<RoadData>(ReadRoad);
    city.junctions = r["junctions"].List<JunctionData>(ReadJunction);
    city.sidewalks = r["sidewalks"].List<SidewalkData>(ReadSidewalk);
    city.buildings = r["buildings"].List<BuildingData>(ReadBuilding);
    city.props = r["props"].List<PropData>(ReadProp);
    city.trees = r["trees"].List<TreeData>(ReadTree);
    city.sea = {r["sea"]["level"].Float(), ReadPolygon(r["sea"]["shore"])};
    city.parks = r["parks"].List<ParkData>([](const Reader& p) {
        const std::string name = p["name"].String();
        // The shore and the park areas share the rule of at least three points.
        return ParkData{name, ReadPolygon(p.Named(name)["area"])};
    });
    const Reader pitch = r["pitch"];
    city.pitch.center = ReadPose(pitch["center"]);
    city.pitch.size = pitch["size"].Vec2();
    city.pitch.goals = pitch["goals"].List<BoxData>(ReadBox);
    city.pitch.goalTrigger = ReadBox(pitch["goalTrigger"]);
    city.pitch.ball = pitch["ball"].Vec3();
    const Reader rail = r["railway"];
    city.railway.track = rail["track"].List<glm::vec3>([](const Reader& p) { return p.Vec3(); });
    city.railway.width = rail["width"].Positive();
    city.railway.crossings = rail["crossings"].List<Pose>(ReadPose);
    city.railway.trainWay = rail["trainWay"].List<BoxData>(ReadBox);
    city.bridges = r["bridges"].List<BridgeData>([](const Reader& raw) {
        BridgeData b;
        b.name = raw["name"].String();
        const Reader br = raw.Named(b.name);
        b.road = br["road"].String();
        b.deck = br["deck"].List<BoxData>(ReadBox);
        b.pillars = br["pillars"].List<BoxData>(ReadBox);
        b.ramps = br["ramps"].List<BoxData>(ReadBox);
        return b;
    });
    city.garage = {ReadPose(r["garage"]["point"]), ReadBox(r["garage"]["trigger"])};
    city.boundary.walls = r["boundary"]["walls"].List<BoxData>(ReadBox);
    city.spawnPoints = r["spawnPoints"].List<Pose>(ReadPose);
    // An empty array would pass List, so the minimum of one is enforced here.
    if (city.spawnPoints.empty()) r["spawnPoints"].Fail("the city needs at least one spawn point");
    city.destinations = r["destinations"].List<NamedPose>(ReadNamedPose);
    city.missionSites = r["missionSites"].List<NamedPose>(ReadNamedPose);
}

} // namespace

// Works in three stages, each of which can end with false: JSON syntax, the shape of the data,
// then the road network as a whole. The caller's city changes only after all three succeed, so a
// failed call leaves the previous city intact. On success the error text is left as it was.
bool ParseCity(const std::string& text, const std::string& fileName, CityData& city, std::string& error) {
    json document;
    try {
        document = engine::ParseJson<json>(text);
    } catch (const engine::AssetError& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return false;
    }
    CityData parsed;
    try {
        ReadCity(Reader(document, ""), parsed);
    } catch (const FormatError& e) {
        // A failure at the root has no place, so its part is dropped: "city.json: expected an
        // object".
        error = fileName + ": " + (e.place.empty() ? "" : e.place + ": ") + e.what;
        return false;
    }
    // Runs on the complete city, because links between roads and junctions can only be compared
    // once both lists are read.
    const std::vector<std::string> problems = ValidateRoadNetwork(parsed);
    if (!problems.empty()) {
        std::ostringstream out;
        out << fileName << ": " << problems.front();
        // With three problems the text shows the first and adds "(and 2 more road network
        // problem(s))".
        if (problems.size() > 1) out << " (and " << problems.size() - 1 << " more road network problem(s))";
        error = out.str();
        return false;
    }
    city = std::move(parsed);
    return true;
}

bool LoadCity(const std::string& path, CityData& city, std::string& error) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the file name in ParseCity's messages.
    return ParseCity(text.str(), path, city, error);
}

// Looks for the mesh in the folder of the city file: "city/city.json" with navMesh "a.bin" gives
// "city/a.bin". An absolute navMesh would replace the folder, as the path operator does. The city
// must already be loaded, and the error text is left to NavMesh::Load.
std::unique_ptr<engine::NavMesh> LoadCityNavMesh(const std::string& cityFile, const CityData& city, std::string& error) {
    const std::filesystem::path path = std::filesystem::path(cityFile).parent_path() / city.navMesh;
    return engine::NavMesh::Load(path.string(), error);
}
