#include "tools/citygen/MissionTree.h"

#include "tools/citygen/JsonFormat.h"

namespace {

using nlohmann::ordered_json;

constexpr float kPointDepth = 12.0f;  // metres along the road: room to stop in
constexpr float kVolumeHeight = 4.0f; // metres
constexpr float kGateDepth = 4.0f;    // metres along the road
constexpr float kAirGateWidth = 36.0f, kAirGateHeight = 90.0f; // the helicopter may fly high

double M(float v) { return Rounded(v, 2); }
double Deg(float v) {
    const double d = Rounded(v, 1);
    return d >= 360.0 ? d - 360.0 : d;
}
ordered_json V3(float x, float y, float z) { return ordered_json::array({M(x), M(y), M(z)}); }
ordered_json Colour(double r, double g, double b, double a) { return ordered_json::array({r, g, b, a}); }

void Place(ordered_json& node, const Pose& pose) {
    node["position"] = V3(pose.position.x, pose.position.y, pose.position.z);
    node["rotation"] = ordered_json::array({0, Deg(pose.yaw), 0});
}

// A part lit from within, casting no shadow; see-through when its colour is.
ordered_json Glow(const char* name, ordered_json position, ordered_json mesh, ordered_json colour, ordered_json emission) {
    const bool clear = colour[3].get<double>() < 1.0;
    ordered_json node;
    node["name"] = name;
    node["position"] = std::move(position);
    node["MeshRenderer"] = {{"mesh", std::move(mesh)},
                            {"material", {{"shader", "Lit"}, {"color", std::move(colour)}, {"emission", std::move(emission)}, {"blend", clear ? "Transparent" : "Opaque"}}},
                            {"castShadows", false}};
    return node;
}

// A star above the pin while the mission was never won.
ordered_json NewBadge() {
    ordered_json badge = Glow("NewBadge", V3(0, 11, 0), {{"shape", "bevelledBox"}, {"size", {1.6, 1.6, 0.4}}, {"bevel", 0.12}},
                              Colour(1.0, 0.85, 0.15, 1.0), Colour(1.0, 0.8, 0.1, 1.0));
    badge["active"] = false;
    badge["rotation"] = ordered_json::array({0, 0, 45});
    return badge;
}

// A map pin floating over a ring on the road inside a faint column of light, with the badge of a
// mission never won above it; the speed trap's is blue. The point turns it and bobs it, and hides
// it while its mission runs.
ordered_json Marker(bool radar) {
    const ordered_json solid = radar ? Colour(0.2, 0.6, 1.0, 1.0) : Colour(1.0, 0.55, 0.1, 1.0);
    const ordered_json glow = radar ? Colour(0.05, 0.2, 0.6, 1.0) : Colour(0.55, 0.2, 0.0, 1.0);
    const ordered_json column = radar ? Colour(0.2, 0.6, 1.0, 0.22) : Colour(1.0, 0.55, 0.1, 0.22);
    const ordered_json pin = {{"shape", "lathe"},
                              {"profile", {{0, 0}, {0.5, 1.0}, {1.1, 2.0}, {1.5, 2.8}, {1.6, 3.4}, {1.45, 4.0}, {1.0, 4.5}, {0, 4.7}}},
                              {"segments", 24}};
    ordered_json marker;
    marker["name"] = "Marker";
    marker["children"] = {
        Glow("Pin", V3(0, 4.5f, 0), pin, solid, glow),
        Glow("Column", V3(0, 3, 0), {{"shape", "cylinder"}, {"radius", 3.2}, {"height", 6}, {"segments", 32}}, column, glow),
        Glow("Ring", V3(0, 0.04f, 0), {{"shape", "lathe"}, {"profile", {{3.3, 0}, {4.1, 0}, {4.1, 0.04}, {3.3, 0.04}}}, {"segments", 40}},
             solid, glow),
        NewBadge()};
    return marker;
}

// Chevrons on the road through a gate that run ahead along the route (their texture steps
// forward on game time).
ordered_json RaceArrows(float width) {
    ordered_json node;
    node["name"] = "RaceArrows";
    node["position"] = V3(0, 0.08f, 0);
    node["rotation"] = V3(0, -90, 0); // the texture's chevrons point along the strip's x: the way through
    node["MeshRenderer"] = {{"mesh", {{"shape", "box"}, {"size", V3(6.0f, 0.02f, width * 0.4f)}}},
                            {"material", "RaceArrowChevrons"},
                            {"castShadows", false}};
    node["RaceArrowShaderFX"] = {{"ScrollSpeed", 0.4}};
    return node;
}

// A checkpoint: a trigger box across the way between two lit posts under a banner, and on the
// road the race arrows.
ordered_json Gate(std::size_t index, const MissionGate& gate, bool air) {
    const float width = air ? kAirGateWidth : gate.width, height = air ? kAirGateHeight : 5.0f;
    ordered_json node;
    node["name"] = "Checkpoint " + std::to_string(index);
    node["tag"] = "CheckPoint";
    Place(node, gate.pose);
    node["BoxCollider"] = {{"isTrigger", true}, {"center", V3(0, height * 0.5f, 0)}, {"size", V3(width, height, kGateDepth)}};
    const ordered_json colour = Colour(0.15, 0.95, 0.45, 1.0), emission = Colour(0.05, 0.8, 0.3, 1.0);
    const ordered_json post = {{"shape", "cylinder"}, {"radius", air ? 0.8 : 0.25}, {"height", height}, {"segments", 12}};
    node["children"] = {Glow("PostL", V3(-width * 0.5f, height * 0.5f, 0), post, colour, emission),
                        Glow("PostR", V3(width * 0.5f, height * 0.5f, 0), post, colour, emission),
                        Glow("Banner", V3(0, height, 0), {{"shape", "box"}, {"size", V3(width, air ? 2.0f : 0.7f, 0.3f)}}, colour, emission)};
    if (!air) node["children"].push_back(RaceArrows(width));
    return node;
}

ordered_json Branch(const PlannedMission& m, const MissionParams& params) {
    const std::string branch = "Mission " + std::to_string(m.raceId);
    const bool air = NeedsOf(m.mode).route == MissionModeNeeds::Route::Air;

    ordered_json point;
    point["name"] = "RacePoint " + std::to_string(m.raceId);
    point["tag"] = "RacePoint";
    Place(point, m.point);
    point["BoxCollider"] = {{"isTrigger", true}, {"center", V3(0, kVolumeHeight * 0.5f, 0)}, {"size", V3(m.pointWidth, kVolumeHeight, kPointDepth)}};
    ordered_json race;
    race["RacePointMode"] = RacePoint::ModeName(m.mode);
    race["RaceId"] = m.raceId;
    ordered_json checkpoints = ordered_json::array(), slots = ordered_json::array();
    for (std::size_t i = 0; i < m.checkpoints.size(); ++i) checkpoints.push_back("/" + branch + "/Checkpoints/Checkpoint " + std::to_string(i));
    for (std::size_t i = 0; i < m.slots.size(); ++i) slots.push_back("/" + branch + "/StartSlots/Slot " + std::to_string(i));
    race["CheckPoints"] = checkpoints;
    race["Reward"] = m.reward;
    race["TargetValue"] = Rounded(m.target, 2);
    race["RaceModeSprite"] = params.modeSprite + RacePoint::ModeName(m.mode);
    race["MapIconIsNew"] = "Marker/NewBadge";
    race["RacerSpawnPoint"] = slots;
    race["TrainWayColliderClose"] = m.trainWayClose;
    point["RacePoint"] = race;
    point["children"] = ordered_json::array({Marker(m.mode == RacePoint::Mode::Radar)});

    ordered_json node;
    node["name"] = branch;
    node["children"] = ordered_json::array({point});
    if (!m.checkpoints.empty()) {
        ordered_json gates;
        gates["name"] = "Checkpoints";
        gates["active"] = false; // shown from the preparation until the result
        gates["children"] = ordered_json::array();
        for (std::size_t i = 0; i < m.checkpoints.size(); ++i) gates["children"].push_back(Gate(i, m.checkpoints[i], air));
        node["children"].push_back(gates);
    }
    if (!m.slots.empty()) {
        ordered_json group;
        group["name"] = "StartSlots";
        group["children"] = ordered_json::array();
        for (std::size_t i = 0; i < m.slots.size(); ++i) {
            ordered_json slot;
            slot["name"] = "Slot " + std::to_string(i);
            Place(slot, m.slots[i]);
            group["children"].push_back(slot);
        }
        node["children"].push_back(group);
    }
    return node;
}

} // namespace

std::string MissionTreeJson(const std::vector<PlannedMission>& missions, const MissionParams& params) {
    ordered_json root;
    root["name"] = "RacePointParent";
    root["children"] = ordered_json::array();
    for (const PlannedMission& m : missions) root["children"].push_back(Branch(m, params));
    return FormatJson(root);
}
