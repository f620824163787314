#include "game/scene/CityHills.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"

#include "engine/assets/MeshData.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kGroundLevel = -0.05f; // the land's, where the hills start at the bounds
constexpr float kReach = 1500.0f;      // metres beyond the bounds
constexpr float kCell = 50.0f;         // metres between grid points
constexpr float kRise = 260.0f;        // metres from the bounds to the ridges' full height
constexpr float kShoreRise = 300.0f;   // metres from the coast to full height along it
const Vec4 kHillside{0.46f, 0.52f, 0.36f, 1.0f};

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The hills' height over a point outside the bounds: rising from the bounds, lower towards the
// coast, rolling along the edge.
float Height(glm::vec2 p, glm::vec2 lo, glm::vec2 hi, float coast) {
    const glm::vec2 outside = glm::max(glm::max(lo - p, p - hi), glm::vec2(0.0f));
    const float rolling = 55.0f + 22.0f * std::sin(p.x * 0.011f + 1.3f) * std::cos(p.y * 0.009f) +
                          10.0f * std::sin((p.x + p.y) * 0.023f);
    return kGroundLevel + Smooth(glm::length(outside) / kRise) * Smooth((p.y - coast) / kShoreRise) * rolling;
}

// A grid over [from, to] (x, z) following Height, facing up.
MeshData Grid(glm::vec2 from, glm::vec2 to, glm::vec2 lo, glm::vec2 hi, float coast) {
    MeshData m;
    const int nx = std::max(1, static_cast<int>(std::ceil((to.x - from.x) / kCell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((to.y - from.y) / kCell)));
    auto at = [&](int i, int j) {
        const glm::vec2 p(from.x + (to.x - from.x) * static_cast<float>(i) / static_cast<float>(nx),
                          from.y + (to.y - from.y) * static_cast<float>(j) / static_cast<float>(nz));
        return Vec3(p.x, Height(p, lo, hi, coast), p.y);
    };
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const Vec3 p = at(i, j);
            const Vec3 dx = at(std::min(i + 1, nx), j) - at(std::max(i - 1, 0), j);
            const Vec3 dz = at(i, std::min(j + 1, nz)) - at(i, std::max(j - 1, 0));
            m.positions.push_back(p);
            m.normals.push_back(glm::normalize(glm::cross(dz, dx)));
            m.uvs.push_back(Vec2(p.x, p.z) / kGroundTextureMetres);
        }
    const auto index = [nx](int i, int j) { return static_cast<uint32_t>(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) // wound counter-clockwise seen from above
            m.indices.insert(m.indices.end(), {index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i, j), index(i + 1, j + 1),
                                               index(i + 1, j)});
    return m;
}

} // namespace

GameObject* AddHills(const CityData& city, const CityMaterials& materials, Transform& parent) {
    const glm::vec2 lo = city.boundsMin, hi = city.boundsMax;
    // The land reaches the west and east bounds from the coast northwards.
    float coast = lo.y;
    for (const glm::vec2& p : city.sea.shore)
        if (p.x <= lo.x || p.x >= hi.x) coast = std::max(coast, p.y);
    MeshMerger look(1);
    look.Add(0, Grid({lo.x - kReach, coast}, {lo.x, hi.y + kReach}, lo, hi, coast), Mat4(1.0f), kHillside);
    look.Add(0, Grid({hi.x, coast}, {hi.x + kReach, hi.y + kReach}, lo, hi, coast), Mat4(1.0f), kHillside);
    look.Add(0, Grid({lo.x, hi.y}, {hi.x, hi.y + kReach}, lo, hi, coast), Mat4(1.0f), kHillside);
    GameObject* hills = GameObject::Create("Hills", &parent);
    look.AttachRenderer(*hills, {materials.ground}, false);
    return hills;
}
