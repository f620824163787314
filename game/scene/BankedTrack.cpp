#include "game/scene/BankedTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>

using namespace engine;

void BankedTrack::Awake() {
    const int n = std::max(segments, 1);
    auto mesh = std::make_shared<Mesh>();
    auto collision = std::make_shared<CollisionMesh>();
    auto add = [&](const Vec3& p, const Vec3& normal, const Vec2& uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(normal);
        mesh->uvs.push_back(uv);
        collision->vertices.push_back(p);
    };
    const float outer = innerRadius + width;
    float length = 0.0f; // along the inner edge, for the texture
    for (int i = 0; i <= n; ++i) {
        float a = arc * static_cast<float>(i) / static_cast<float>(n);
        float t = blendArc > 0.0f ? Mathf::Clamp01(std::min(a, arc - a) / blendArc) : 1.0f;
        float bank = bankAngle * t * t * (3.0f - 2.0f * t) * Mathf::Deg2Rad;
        float phi = a * Mathf::Deg2Rad;
        Vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        Vec3 normal = kUp * std::cos(bank) - radial * std::sin(bank);
        float rise = width * std::tan(bank);
        length = innerRadius * phi;
        // Road surface: inner edge, outer edge; then the wall's top and foot.
        add(radial * innerRadius, normal, {0.0f, length / width});
        add(radial * outer + kUp * rise, normal, {1.0f, length / width});
        add(radial * outer + kUp * rise, radial, {0.0f, length / width});
        add(radial * outer, radial, {rise / width, length / width});
    }
    for (int i = 0; i < n; ++i) {
        uint32_t a = static_cast<uint32_t>(i) * 4, b = a + 4;
        // Clockwise seen from above (the road) and from outside (the wall).
        for (uint32_t index : {a, b, a + 1, a + 1, b, b + 1, a + 2, b + 2, a + 3, a + 3, b + 2, b + 3}) {
            mesh->indices.push_back(index);
            collision->indices.push_back(index);
        }
    }
    mesh->MarkChanged();
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->mesh = mesh;
    auto* collider = GetComponent<MeshCollider>();
    if (!collider) collider = gameObject().AddComponent<MeshCollider>();
    collider->SetMesh(collision);
}
