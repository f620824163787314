#pragma once
// Small builders for the object-tree JSON the game loads: nodes, renderers and mesh descriptions,
// with numbers rounded to the millimetre so the files stay small and diff well.
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace carparts {

using Json = nlohmann::ordered_json;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

double Round(float v);
Json Numbers(const Vec2& v);
Json Numbers(const Vec3& v);
Json Numbers(const Vec4& v);
Json Points(const std::vector<Vec2>& points);

// Mesh descriptions (engine::MeshBuilder's content form).
Json BoxShape(const Vec3& size);
Json BevelBoxShape(const Vec3& size, float bevel);
Json CylinderShape(float radius, float height, int segments);
Json ExtrusionShape(const std::vector<Vec2>& outline, float depth);
Json LatheShape(const std::vector<Vec2>& profile, int segments);

// A node; position, rotation (Euler degrees) and scale are written only when they are not the default.
Json Node(const std::string& name, const Vec3& position = Vec3(0.0f), const Vec3& rotation = Vec3(0.0f),
          const Vec3& scale = Vec3(1.0f));
// A node that draws a mesh with materials (by MaterialLibrary name).
Json Part(const std::string& name, const Json& mesh, const std::vector<std::string>& materials,
          const Vec3& position = Vec3(0.0f), const Vec3& rotation = Vec3(0.0f), const Vec3& scale = Vec3(1.0f));
void AddChild(Json& parent, Json child);
// A headlight's beam: a spot light shining ahead and a little down from a lamp, on at night only.
Json HeadlightBeam(const std::string& name, const Vec3& lamp);

// Writes JSON (one line per node of the top-level children, compact inside) and PNGs.
void WriteJson(const std::filesystem::path& file, const Json& json);
void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace carparts
