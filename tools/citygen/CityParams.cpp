#include "tools/citygen/CityParams.h"

#include "tools/citygen/JsonFormat.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

struct ParamError {
    std::string what;
};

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

const json& Object(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) throw ParamError{std::string(key) + ": expected an object"};
    return *found;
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
        if (seed == root.end() || !seed->is_number_unsigned()) throw ParamError{"seed: expected a whole number"};
        p.seed = seed->get<std::uint32_t>();
        p.gridJitter = Number(root, "gridJitter", "", 0.0f, 30.0f);
        p.sidewalkWidth = Number(root, "sidewalkWidth", "", 1.5f, 6.0f);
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
    return FormatJson(root);
}
