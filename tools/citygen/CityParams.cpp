/*
 * Turns the JSON parameter file into a checked CityParams, and a CityParams back into text. Small
 * helpers fetch one member each and throw ParamError at the first one that is absent, of the wrong
 * type or out of range; ReadCityParams catches it, together with the JSON library's exceptions,
 * and answers with false and a message. NeedsOf decides in both directions which fields a mission
 * point has, so a change to a member's name or condition has to be made in the reader and the
 * writer alike.
 */
#include "tools/citygen/CityParams.h"

#include "tools/citygen/JsonFormat.h"
#include "tools/citygen/MissionPlanner.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Carries the message up to ReadCityParams, which puts the file's path in front of it.
struct ParamError {
    std::string what;
};

// Fetches a required number; both limits are themselves allowed. `place` comes with its own
// separator, so "navMesh." and "cellSize" give the message "navMesh.cellSize: is missing".
float Number(const json& object, const char* key, const std::string& place, float low, float high) {
    const auto found = object.find(key);
    const std::string name = place + key;
    if (found == object.end()) throw ParamError{name + ": is missing"};
    if (!found->is_number()) throw ParamError{name + ": expected a number"};
    const float v = found->get<float>();
    if (v < low || v > high) {
        std::ostringstream text;
        text << name << ": must lie between " << low << " and " << high;
        throw ParamError{text.str()};
    }
    return v;
}

// Returns a reference into the parsed document, so the root has to outlive its use.
const json& Object(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) throw ParamError{std::string(key) + ": expected an object"};
    return *found;
}

// Goes through float, which holds whole numbers exactly up to 16,777,216; the largest limit used
// here is 1,000,000. The range is checked first, so the cast to int cannot overflow. 3.0 passes as
// 3, while 3.5 is refused.
int WholeNumber(const json& object, const char* key, const std::string& place, int low, int high) {
    const float v = Number(object, key, place, static_cast<float>(low), static_cast<float>(high));
    if (v != static_cast<float>(static_cast<int>(v))) throw ParamError{place + key + ": expected a whole number"};
    return static_cast<int>(v);
}

MissionPointParams ReadMissionPoint(const json& point, const std::string& place) {
    if (!point.is_object()) throw ParamError{place + ": expected an object"};
    MissionPointParams p;
    const auto mode = point.find("mode");
    RacePoint::Mode m{};
    // The type is tested before get, because get on another type would throw the library's
    // exception and the message would then speak of invalid JSON.
    if (mode == point.end() || !mode->is_string() || !ModeFromName(mode->get<std::string>(), m))
        throw ParamError{place + "mode: expected the name of a mission mode"};
    p.mode = static_cast<int>(m);
    const MissionModeNeeds needs = NeedsOf(m);
    // Members the mode does not need are not looked at and keep their defaults.
    if (needs.route != MissionModeNeeds::Route::None) {
        p.length = Number(point, "length", place, 200.0f, 6000.0f);
        p.spacing = Number(point, "spacing", place, 40.0f, 400.0f);
    }
    if (needs.timed) p.pace = Number(point, "pace", place, 10.0f, 250.0f);
    else p.target = Number(point, "target", place, 0.0f, 1e6f);
    p.reward = WholeNumber(point, "reward", place, 0, 100000);
    return p;
}

MissionParams ReadMissions(const json& root) {
    const json& m = Object(root, "missions");
    MissionParams p;
    p.firstRaceId = WholeNumber(m, "firstRaceId", "missions.", 1, 1000000);
    const auto sprite = m.find("modeSprite");
    if (sprite == m.end() || !sprite->is_string()) throw ParamError{"missions.modeSprite: expected a picture name"};
    p.modeSprite = sprite->get<std::string>();
    p.racers = WholeNumber(m, "racers", "missions.", 0, 8);
    p.farReward = Number(m, "farReward", "missions.", 1.0f, 10.0f);
    const auto points = m.find("points");
    if (points == m.end() || !points->is_array()) throw ParamError{"missions.points: expected a list"};
    // The index becomes part of the name: a third point without a reward gives
    // "missions.points/2.reward: is missing".
    for (std::size_t i = 0; i < points->size(); ++i)
        p.points.push_back(ReadMissionPoint((*points)[i], "missions.points/" + std::to_string(i) + "."));
    return p;
}

} // namespace

bool ReadCityParams(const std::string& path, CityParams& params, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    try {
        const json root = json::parse(in);
        if (!root.is_object()) throw ParamError{"expected an object"};
        CityParams p;
        const auto seed = root.find("seed");
        // Negative numbers and 7.0 are refused here: the library counts only a non-negative
        // literal without fraction or exponent as unsigned.
        if (seed == root.end() || !seed->is_number_unsigned()) throw ParamError{"seed: expected a whole number"};
        p.seed = seed->get<std::uint32_t>();
        p.gridJitter = Number(root, "gridJitter", "", 0.0f, 30.0f);
        p.sidewalkWidth = Number(root, "sidewalkWidth", "", 1.5f, 6.0f);
        // The cast drops a fraction, so 12.7 counts as 12; tileSize below is treated the same way.
        p.sidewalkPoints = static_cast<int>(Number(root, "sidewalkPoints", "", 1.0f, 32.0f));
        p.streetTreeSpacing = Number(root, "streetTreeSpacing", "", 8.0f, 100.0f);
        p.forestTreesPerHectare = Number(root, "forestTreesPerHectare", "", 0.0f, 100.0f);
        p.mapPixelsPerMetre = Number(root, "mapPixelsPerMetre", "", 1.0f, 4.0f);
        const json& nav = Object(root, "navMesh");
        auto& n = p.navMesh;
        n.cellSize = Number(nav, "cellSize", "navMesh.", 0.1f, 2.0f);
        n.cellHeight = Number(nav, "cellHeight", "navMesh.", 0.05f, 1.0f);
        n.agentHeight = Number(nav, "agentHeight", "navMesh.", 0.5f, 10.0f);
        n.agentRadius = Number(nav, "agentRadius", "navMesh.", 0.0f, 5.0f);
        n.agentMaxClimb = Number(nav, "agentMaxClimb", "navMesh.", 0.0f, 5.0f);
        n.agentMaxSlope = Number(nav, "agentMaxSlope", "navMesh.", 0.0f, 60.0f);
        n.tileSize = static_cast<int>(Number(nav, "tileSize", "navMesh.", 16.0f, 512.0f));
        p.missions = ReadMissions(root);
        // Reached only when nothing threw, so a failed read leaves the caller's parameters as they
        // were.
        params = p;
        return true;
    } catch (const json::exception& e) {
        error = path + ": not valid JSON (" + e.what() + ")";
    } catch (const ParamError& e) {
        error = path + ": " + e.what;
    }
    return false;
}

std::string CityParamsJson(const CityParams& p) {
    ordered_json root;
    root["seed"] = p.seed;
    // A float widened to double shows its binary error, 0.3f as 0.30000001192092896; four decimals
    // bring it back to 0.3.
    auto R = [](float v) { return Rounded(v, 4); };
    root["gridJitter"] = R(p.gridJitter);
    root["sidewalkWidth"] = R(p.sidewalkWidth);
    root["sidewalkPoints"] = p.sidewalkPoints;
    root["streetTreeSpacing"] = R(p.streetTreeSpacing);
    root["forestTreesPerHectare"] = R(p.forestTreesPerHectare);
    root["mapPixelsPerMetre"] = R(p.mapPixelsPerMetre);
    const auto& n = p.navMesh;
    ordered_json nav;
    nav["cellSize"] = R(n.cellSize);
    nav["cellHeight"] = R(n.cellHeight);
    nav["agentHeight"] = R(n.agentHeight);
    nav["agentRadius"] = R(n.agentRadius);
    nav["agentMaxClimb"] = R(n.agentMaxClimb);
    nav["agentMaxSlope"] = R(n.agentMaxSlope);
    nav["tileSize"] = n.tileSize;
    root["navMesh"] = nav;
    const MissionParams& m = p.missions;
    ordered_json missions;
    missions["firstRaceId"] = m.firstRaceId;
    missions["modeSprite"] = m.modeSprite;
    missions["racers"] = m.racers;
    missions["farReward"] = R(m.farReward);
    // Made an array up front: with no points a plain value would be written as null, which
    // ReadMissions refuses.
    ordered_json points = ordered_json::array();
    for (const MissionPointParams& point : m.points) {
        const auto mode = static_cast<RacePoint::Mode>(point.mode);
        const MissionModeNeeds needs = NeedsOf(mode);
        ordered_json j;
        j["mode"] = RacePoint::ModeName(mode);
        if (needs.route != MissionModeNeeds::Route::None) {
            j["length"] = R(point.length);
            j["spacing"] = R(point.spacing);
        }
        if (needs.timed) j["pace"] = R(point.pace);
        else j["target"] = R(point.target);
        j["reward"] = point.reward;
        points.push_back(j);
    }
    missions["points"] = points;
    root["missions"] = missions;
    return FormatJson(root);
}
