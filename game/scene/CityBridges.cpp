/*
 * Builds one object per bridge by filling a drawn mesh and a collision mesh side by side. Decks,
 * pillars and parapets go into both; a ramp is a full box in the collider but only two side walls
 * in the drawn mesh. The bridge's road, found by name, supplies the heights of the ramp walls and
 * the course of the parapets. Both meshes are handed to the object once all the parts are in.
 */
#include "game/scene/CityBridges.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"
#include "game/world/RoadGeometry.h"

#include "engine/assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <limits>

using namespace engine;

namespace {

const Vec4 kConcrete{0.66f, 0.65f, 0.62f, 1.0f};
const Vec4 kWall{0.58f, 0.57f, 0.55f, 1.0f};
constexpr float kGround = -0.05f;
constexpr float kParapetHeight = 0.9f, kParapetWidth = 0.35f;
constexpr float kRaised = 0.3f; // road above this has parapets

// The road's height at the point of its centre line nearest to (x, z).
float RoadHeightAt(const RoadData& road, float x, float z) {
    // Projects the point onto each segment in plan, clamped to its ends, and keeps the height at
    // the closest hit. Between waypoints at x 0, height 0 and x 10, height 4, a point at x 2.5
    // gives t 0.25 and height 1. Repeated waypoints use t 0, which avoids a division by zero; a
    // road with fewer than two waypoints gives height 0.
    float best = std::numeric_limits<float>::max(), height = 0.0f;
    const auto& w = road.waypoints;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const glm::vec2 a(w[i].x, w[i].z), b(w[i + 1].x, w[i + 1].z), p(x, z);
        const glm::vec2 d = b - a;
        const float t = glm::dot(d, d) > 0.0f ? std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
        const float distance = glm::length(p - (a + d * t));
        if (distance < best) {
            best = distance;
            height = w[i].y + (w[i + 1].y - w[i].y) * t;
        }
    }
    return height;
}

Mat4 BoxPlace(const BoxData& box) {
    return glm::translate(Mat4(1.0f), box.center) * glm::mat4_cast(AngleAxis(box.yaw, kUp));
}

void Solid(MeshMerger& look, CollisionMesh& collider, const BoxData& box, const Vec4& color) {
    look.Add(0, MeshBuilder::Box(box.size), BoxPlace(box), color);
    AddBoxTriangles(collider, box.center, box.size, box.yaw);
}

void AddQuadBoth(MeshMerger& look, CollisionMesh& collider, const std::array<Vec3, 4>& c, const Vec3& normal, const Vec4& color) {
    look.AddQuad(0, c, {Vec2(0), Vec2(1, 0), Vec2(1), Vec2(0, 1)}, normal, color);
    // Indices count from the vertices already in the collider, so `base` must be read before the
    // insert.
    const uint32_t base = static_cast<uint32_t>(collider.vertices.size());
    collider.vertices.insert(collider.vertices.end(), c.begin(), c.end());
    collider.indices.insert(collider.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Retaining walls on the two long sides of an embankment box, their tops following the road.
void RampWalls(MeshMerger& look, const BoxData& ramp, const RoadData* road) {
    const Quat turn = AngleAxis(ramp.yaw, kUp);
    const bool alongX = ramp.size.x >= ramp.size.z;
    const Vec3 along = turn * (alongX ? kRight : kForward), across = turn * (alongX ? kForward : kRight);
    const float length = alongX ? ramp.size.x : ramp.size.z, width = alongX ? ramp.size.z : ramp.size.x;
    const Vec3 base(ramp.center.x, kGround, ramp.center.z);
    const float top = ramp.center.y + ramp.size.y * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 a = base - along * (length * 0.5f) + across * (side * width * 0.5f);
        const Vec3 b = a + along * length;
        // The height is sampled at the two ends only, so the wall's top is a straight line between
        // them, 2 cm under the road. Without a road both ends use the top of the ramp's box.
        const float ha = road ? RoadHeightAt(*road, a.x, a.z) : top, hb = road ? RoadHeightAt(*road, b.x, b.z) : top;
        look.AddQuad(0, {a, b, Vec3(b.x, hb - 0.02f, b.z), Vec3(a.x, ha - 0.02f, a.z)},
                     {Vec2(0), Vec2(1, 0), Vec2(1), Vec2(0, 1)}, across * side, kWall);
    }
}

// Parapets along both edges of the road wherever it is raised.
void Parapets(MeshMerger& look, CollisionMesh& collider, const RoadData& road) {
    const auto& w = road.waypoints;
    const float half = road.width * 0.5f;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        // One raised end is enough: a segment climbing from 0.1 to 0.5 m gets parapets along its
        // full length.
        if (std::max(w[i].y, w[i + 1].y) < kRaised) continue;
        // Each end uses the direction at its own waypoint, not the segment's, so neighbouring
        // segments compute the same corner points and their parapets join without a gap in bends.
        const Vec3 ra = RightOf(WaypointForward(w, i)), rb = RightOf(WaypointForward(w, i + 1));
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 oa = w[i] + ra * (side * half), ob = w[i + 1] + rb * (side * half);
            const Vec3 ia = w[i] + ra * (side * (half - kParapetWidth)), ib = w[i + 1] + rb * (side * (half - kParapetWidth));
            const Vec3 up(0, kParapetHeight, 0), below(0, -0.6f, 0);
            const Vec3 out = SafeNormalize(ra + rb) * side;
            // Outer face, inner face and top. The outer one reaches 0.6 m below the road, the
            // inner one starts at road level.
            AddQuadBoth(look, collider, {oa + below, ob + below, ob + up, oa + up}, out, kConcrete);
            AddQuadBoth(look, collider, {ia, ib, ib + up, ia + up}, -out, kConcrete);
            AddQuadBoth(look, collider, {ia + up, ib + up, ob + up, oa + up}, kUp, kConcrete);
        }
    }
}

} // namespace

std::vector<GameObject*> AddBridges(const CityData& city, const CityMaterials& materials, Transform& parent) {
    std::vector<GameObject*> out;
    for (const BridgeData& bridge : city.bridges) {
        const RoadData* road = nullptr;
        // If names repeat, the last road wins. The pointer refers into city.roads; if it stays
        // null the bridge gets no parapets and its ramp walls have level tops.
        for (const RoadData& r : city.roads)
            if (r.name == bridge.road) road = &r;
        MeshMerger look(1);
        CollisionMesh collider;
        for (const BoxData& deck : bridge.deck) Solid(look, collider, deck, kConcrete);
        for (const BoxData& pillar : bridge.pillars) Solid(look, collider, pillar, kWall);
        for (const BoxData& ramp : bridge.ramps) {
            AddBoxTriangles(collider, ramp.center, ramp.size, ramp.yaw);
            RampWalls(look, ramp, road);
        }
        if (road) Parapets(look, collider, *road);
        GameObject* o = GameObject::Create(bridge.name, &parent);
        look.AttachRenderer(*o, {materials.painted}, true);
        if (!collider.indices.empty()) {
            auto* mesh = o->AddComponent<MeshCollider>();
            mesh->SetMaterial(materials.hard);
            // Moving empties `collider`, so this has to be its last use; the next bridge starts
            // with a new one.
            mesh->SetMesh(std::make_shared<const CollisionMesh>(std::move(collider)));
        }
        out.push_back(o);
    }
    return out;
}
