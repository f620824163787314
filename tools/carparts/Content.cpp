/*
 * Turns sizes, outlines and transforms into ordered JSON objects and writes them, and images, to
 * disk. The shape functions describe a mesh, Part wraps that description in a node, and AddChild
 * nests nodes into the tree that WriteJson finally lays out. Lengths, positions and angles pass
 * through Round on the way. Impossible bevelled boxes and failed writes end in a runtime_error.
 */
#include "Content.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace carparts {

// The work is done in double so the JSON gets a short decimal: 0.329f is really 0.32899999...,
// which becomes 329 and then 0.329.
double Round(float v) {
    double r = std::round(double(v) * 1000.0) / 1000.0;
    // A value such as -0.0002 rounds to negative zero, which compares equal to 0.0 and is replaced
    // by the plain one.
    return r == 0.0 ? 0.0 : r; // no "-0"
}

Json Numbers(const Vec2& v) { return Json::array({Round(v.x), Round(v.y)}); }
Json Numbers(const Vec3& v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }
Json Numbers(const Vec4& v) { return Json::array({Round(v.x), Round(v.y), Round(v.z), Round(v.w)}); }

Json Points(const std::vector<Vec2>& points) {
    Json out = Json::array();
    for (const Vec2& p : points) out.push_back(Numbers(p));
    return out;
}

Json BoxShape(const Vec3& size) { return {{"shape", "box"}, {"size", Numbers(size)}}; }
Json BevelBoxShape(const Vec3& size, float bevel) {
    if (!(std::min({size.x, size.y, size.z}) > 0.002f)) throw std::runtime_error("a part of no size");
    // Keeps the bevel to 45% of the thinnest side so that bevels from opposite faces cannot meet.
    // It is cut down, not rounded, to the millimetre: a 0.07 side allows 0.0315, stored as 0.031.
    bevel = std::min(bevel, std::floor(std::min({size.x, size.y, size.z}) * 0.45f * 1000.0f) / 1000.0f);
    return {{"shape", "bevelledBox"}, {"size", Numbers(size)}, {"bevel", Round(bevel)}};
}
Json CylinderShape(float radius, float height, int segments) {
    return {{"shape", "cylinder"}, {"radius", Round(radius)}, {"height", Round(height)}, {"segments", segments}};
}
Json ExtrusionShape(const std::vector<Vec2>& outline, float depth) {
    return {{"shape", "extrusion"}, {"outline", Points(outline)}, {"depth", Round(depth)}};
}
Json LatheShape(const std::vector<Vec2>& profile, int segments) {
    return {{"shape", "lathe"}, {"profile", Points(profile)}, {"segments", segments}};
}

Json Node(const std::string& name, const Vec3& position, const Vec3& rotation, const Vec3& scale) {
    Json n = {{"name", name}};
    // The test is exact and comes before rounding, so a tiny offset like 0.0001 is still written,
    // as zeros.
    if (position != Vec3(0.0f)) n["position"] = Numbers(position);
    if (rotation != Vec3(0.0f)) n["rotation"] = Numbers(rotation);
    if (scale != Vec3(1.0f)) n["scale"] = Numbers(scale);
    return n;
}

Json Part(const std::string& name, const Json& mesh, const std::vector<std::string>& materials, const Vec3& position,
          const Vec3& rotation, const Vec3& scale) {
    Json n = Node(name, position, rotation, scale);
    n["MeshRenderer"] = {{"mesh", mesh}, {"materials", materials}};
    return n;
}

Json HeadlightBeam(const std::string& name, const Vec3& lamp) {
    // The light sits 5 cm in front of the lamp along +z and is pitched by 4 degrees.
    Json n = Node(name, lamp + Vec3(0, 0, 0.05f), {4, 0, 0});
    n["Light"] = {{"type", "Spot"},   {"color", {1.0, 0.95, 0.85, 1.0}}, {"intensity", 2.5},
                  {"range", 40},      {"spotAngle", 60},                 {"nightOnly", true}};
    return n;
}

// The array is made on the first call, so a childless node has no "children" key. The child is
// stored by value: finish it before adding it, as later changes to the caller's object don't reach
// the tree.
void AddChild(Json& parent, Json child) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
}

namespace {

// Top-level keys one per line, each child of "children" on its own line: readable diffs, small files.
std::string Layout(const Json& json) {
    // Anything but an object has no keys to lay out and is written compactly.
    if (!json.is_object()) return json.dump();
    std::string out = "{\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Json(it.key()).dump() + ": ";
        if (it.key() == "children" && it->is_array()) {
            out += "[\n";
            for (size_t i = 0; i < it->size(); ++i) out += "    " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
    }
    return out + "\n}\n";
}

} // namespace

void WriteJson(const std::filesystem::path& file, const Json& json) {
    // Binary mode below keeps the line ends as "\n" on Windows too, so files match between
    // platforms.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << Layout(json);
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    std::filesystem::create_directories(file.parent_path());
    // The buffer must hold width * height * 4 bytes, rows packed without padding.
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace carparts
