#include "game/scene/BankedTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace engine;

namespace {

constexpr float kLineWidth = 0.3f, kLineInset = 0.4f;

// One cross-section of the curve: where it is and how it leans.
struct Ring {
    Vec3 radial; // outwards from the curve's centre
    Vec3 normal; // of the road surface
    float slope; // rise per metre outwards
    float length; // along the inner edge so far, for the texture
};

} // namespace

void BankedTrack::Awake() {
    const int n = std::max(segments, 1);
    std::vector<Ring> rings;
    for (int i = 0; i <= n; ++i) {
        float a = arc * static_cast<float>(i) / static_cast<float>(n);
        float t = blendArc > 0.0f ? Mathf::Clamp01(std::min(a, arc - a) / blendArc) : 1.0f;
        float bank = bankAngle * t * t * (3.0f - 2.0f * t) * Mathf::Deg2Rad;
        float phi = a * Mathf::Deg2Rad;
        Vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        rings.push_back({radial, kUp * std::cos(bank) - radial * std::sin(bank), std::tan(bank), innerRadius * phi});
    }

    auto mesh = std::make_shared<Mesh>();
    // A point on the road u metres out from the inner edge, lifted along the surface's normal.
    auto surface = [&](const Ring& r, float u, float lift) {
        return r.radial * (innerRadius + u) + kUp * (u * r.slope) + r.normal * lift;
    };
    // A band of quads along the curve between two edges of each ring, wound clockwise seen from
    // the side the normal faces.
    auto band = [&](auto edge) {
        uint32_t base = static_cast<uint32_t>(mesh->positions.size());
        for (const Ring& r : rings) {
            for (int side = 0; side < 2; ++side) {
                Vec3 p, normal;
                Vec2 uv;
                edge(r, side, p, normal, uv);
                mesh->positions.push_back(p);
                mesh->normals.push_back(normal);
                mesh->uvs.push_back(uv);
            }
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            uint32_t a = base + 2 * i, b = a + 2;
            for (uint32_t index : {a, b, a + 1, a + 1, b, b + 1}) mesh->indices.push_back(index);
        }
    };
    // Each part is a submesh of its own, drawn with the renderer's material of that number.
    auto part = [&](auto build) {
        uint32_t first = static_cast<uint32_t>(mesh->indices.size());
        build();
        mesh->submeshes.push_back({first, static_cast<uint32_t>(mesh->indices.size()) - first});
    };
    // Road (inner edge, outer edge), then the wall down from the raised outer edge.
    part([&] {
        band([&](const Ring& r, int side, Vec3& p, Vec3& normal, Vec2& uv) {
            p = surface(r, side ? width : 0.0f, 0.0f);
            normal = r.normal;
            uv = {static_cast<float>(side), r.length / width};
        });
    });
    part([&] {
        band([&](const Ring& r, int side, Vec3& p, Vec3& normal, Vec2& uv) {
            p = side ? r.radial * (innerRadius + width) : surface(r, width, 0.0f);
            normal = r.radial;
            uv = {static_cast<float>(side), r.length / width};
        });
    });
    auto collision = std::make_shared<CollisionMesh>();
    collision->vertices = mesh->positions;
    collision->indices = mesh->indices;
    // Painted lines along both edges: drawn only.
    auto line = [&](float from) {
        return [&, from](const Ring& r, int side, Vec3& p, Vec3& normal, Vec2& uv) {
            p = surface(r, from + (side ? kLineWidth : 0.0f), 0.01f);
            normal = r.normal;
            uv = {static_cast<float>(side), r.length};
        };
    };
    part([&] {
        band(line(kLineInset));
        band(line(width - kLineInset - kLineWidth));
    });
    mesh->MarkChanged();

    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->mesh = mesh;
    auto* collider = GetComponent<MeshCollider>();
    if (!collider) collider = gameObject().AddComponent<MeshCollider>();
    collider->SetMesh(collision);
}
