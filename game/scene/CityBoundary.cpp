/*
 * Builds the city wall in two forms from the same boxes. AddWall puts each wall's body, coping and
 * pillars into one shared merger, while AddBoundary gives the wall a child with a plain box
 * collider, so pillars and coping are drawn but not solid. The renderer is attached after the
 * loop, once the merger holds all the walls.
 */
#include "game/scene/CityBoundary.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"

#include "engine/assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

#include <cmath>

using namespace engine;

namespace {

const Vec4 kConcrete{0.6f, 0.58f, 0.55f, 1.0f};
const Vec4 kPillar{0.5f, 0.49f, 0.47f, 1.0f};
constexpr float kPillarSpacing = 12.0f; // metres
constexpr float kPillarProud = 0.25f;   // metres each side of the wall
constexpr float kCoping = 0.3f;         // metres the pillars and the coping rise above the wall

void AddWall(MeshMerger& look, const BoxData& wall) {
    const Quat turn = AngleAxis(wall.yaw, kUp);
    // Sizes are those before the yaw: the longer horizontal side picks the local axis, and `turn`
    // then swings it into place.
    const bool alongX = wall.size.x >= wall.size.z;
    const float length = alongX ? wall.size.x : wall.size.z, thickness = alongX ? wall.size.z : wall.size.x;
    const Vec3 along = turn * (alongX ? kRight : kForward);
    auto place = [&](const Vec3& at) { return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(turn); };
    look.Add(0, MeshBuilder::Box(wall.size), place(wall.center), kConcrete);
    const float top = wall.center.y + wall.size.y * 0.5f;
    const Vec3 coping = alongX ? Vec3(length, kCoping, thickness + 0.2f) : Vec3(thickness + 0.2f, kCoping, length);
    look.Add(0, MeshBuilder::Box(coping), place({wall.center.x, top + kCoping * 0.5f, wall.center.z}), kPillar);
    const int pillars = static_cast<int>(std::floor(length / kPillarSpacing));
    // The pillar stands on the wall's foot and ends 0.6 m above its top, 0.3 m above the coping.
    const float width = thickness + 2.0f * kPillarProud, height = wall.size.y + 2.0f * kCoping;
    const Vec3 pillar = alongX ? Vec3(0.8f, height, width) : Vec3(width, height, 0.8f);
    for (int i = 0; i <= pillars; ++i) {
        // Pillars spread evenly from end to end: 30 m gives 2 gaps, so pillars at -15, 0 and 15.
        // Under 12 m there is one, at the -length / 2 end, and max avoids dividing zero by zero.
        const float s = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(std::max(pillars, 1));
        const Vec3 at = wall.center + along * s;
        look.Add(0, MeshBuilder::Box(pillar), place({at.x, wall.center.y - wall.size.y * 0.5f + height * 0.5f, at.z}), kPillar);
    }
}

} // namespace

GameObject* AddBoundary(const CityData& city, const CityMaterials& materials, Transform& parent) {
    GameObject* boundary = GameObject::Create("Boundary", &parent);
    MeshMerger look(1);
    for (const BoxData& wall : city.boundary.walls) {
        AddWall(look, wall);
        GameObject* solid = GameObject::Create("Wall", &boundary->transform());
        solid->transform().SetLocalPosition(wall.center);
        solid->transform().SetLocalRotation(AngleAxis(wall.yaw, kUp));
        auto* box = solid->AddComponent<BoxCollider>();
        box->SetSize(wall.size);
        box->SetMaterial(materials.hard);
    }
    look.AttachRenderer(*boundary, {materials.painted}, true);
    return boundary;
}
