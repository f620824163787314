/*
 * Bakes the small still meshes of a model into one mesh per shadow setting. A walk down the tree
 * collects the parts that qualify, each with its matrix in root's space; they are split by shadow
 * casting, and a group of two or more goes to a merge whose key is made of meshes, placements and
 * materials. The cache behind it is static and shared by all callers, so a second model built
 * alike gets the first one's mesh back. Only after a merge has given a mesh are the parts switched
 * off and destroyed.
 */
#include "game/scene/RigidParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/MeshMerger.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>

using namespace engine;

namespace {

struct Part {
    MeshRenderer* renderer;
    Mat4 placement; // in root's space
};

bool Mergeable(const MeshRenderer& r, const Transform& root, const std::vector<const MeshRenderer*>& keep) {
    const GameObject& o = r.gameObject();
    // One component means the renderer alone: anything else on the object would be lost when the
    // merged part is destroyed.
    if (!r.Enabled() || r.IsStatic() || !r.mesh || r.materials.empty() || o.Components().size() != 1 ||
        o.transform().ChildCount() > 0 || o.Layer() != root.gameObject().Layer() ||
        std::find(keep.begin(), keep.end(), &r) != keep.end())
        return false;
    const Mesh& mesh = *r.mesh;
    // SubMeshShape reads normals and uvs at the position's index, so the three lists must be
    // equally long; it carries no vertex colours, so a mesh that has them stays on its own.
    if (mesh.normals.size() != mesh.positions.size() || mesh.uvs.size() != mesh.positions.size() || !mesh.colors.empty())
        return false;
    if (std::find(r.materials.begin(), r.materials.end(), nullptr) != r.materials.end()) return false;
    // Climbs from the part to root, which must be an ancestor or the walk runs off the top. The
    // part's own renderer was counted above, so only the objects in between are required to be
    // empty.
    for (const Transform* t = &o.transform(); t != &root; t = t->Parent())
        if (!t->gameObject().ActiveSelf() || (t != &o.transform() && !t->gameObject().Components().empty())) return false;
    return true;
}

Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Mat4(1.0f), t.LocalScale());
}

void Collect(Transform& t, const Mat4& placement, const Transform& root, const std::vector<const MeshRenderer*>& keep,
             std::vector<Part>& out) {
    for (Transform* child : t.Children()) {
        const Mat4 p = placement * LocalMatrix(*child);
        auto* r = child->gameObject().GetComponent<MeshRenderer>();
        if (r && Mergeable(*r, root, keep)) out.push_back({r, p});
        // Goes on below a refused part too: its children are judged on their own, and a parent
        // with components fails them in Mergeable's climb.
        Collect(*child, p, root, keep, out);
    }
}

// One submesh on its own, only the vertices its triangles use.
MeshData SubMeshShape(const Mesh& mesh, int submesh) {
    const SubMesh range = mesh.GetSubMesh(submesh);
    constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> remap(mesh.positions.size(), kUnused);
    MeshData out;
    // Vertices are renumbered in order of first use: indices 7, 9, 8, 8, 9, 12 copy four vertices
    // and become 0, 1, 2, 2, 1, 3.
    for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount && i < mesh.indices.size(); ++i) {
        const uint32_t v = mesh.indices[i];
        if (remap[v] == kUnused) {
            remap[v] = static_cast<uint32_t>(out.positions.size());
            out.positions.push_back(mesh.positions[v]);
            out.normals.push_back(mesh.normals[v]);
            out.uvs.push_back(mesh.uvs[v]);
        }
        out.indices.push_back(remap[v]);
    }
    return out;
}

template <class T> void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

struct Cached {
    MeshMerger::Merged merged;
    // The parts' meshes, held so that their ids (in the key) stay theirs while the entry lives.
    std::vector<std::shared_ptr<Mesh>> sources;
};

// Models merged alike share the result. Bounded by the content: one entry per model and shadow setting.
const MeshMerger::Merged& Merge(const std::vector<Part>& parts) {
    // A map never moves its entries, so the references handed out stay good as more models are
    // added.
    static std::map<std::string, Cached> cache;
    std::string key;
    std::vector<std::shared_ptr<Material>> materials; // one merger slot each
    for (const Part& p : parts) {
        const MeshRenderer& r = *p.renderer;
        Append(key, r.mesh->Id());
        Append(key, p.placement);
        for (int s = 0; s < r.mesh->SubMeshCount(); ++s) {
            // Submeshes past the end of the list use the last material: three submeshes with two
            // materials take 0, 1, 1. The second pass below must pick the same way.
            const auto& m = r.materials[std::min(static_cast<size_t>(s), r.materials.size() - 1)];
            Append(key, m.get());
            if (std::find(materials.begin(), materials.end(), m) == materials.end()) materials.push_back(m);
        }
    }
    auto [entry, fresh] = cache.try_emplace(std::move(key));
    if (!fresh) return entry->second.merged;
    MeshMerger merger(static_cast<int>(materials.size()));
    for (const Part& p : parts) {
        const MeshRenderer& r = *p.renderer;
        entry->second.sources.push_back(r.mesh);
        for (int s = 0; s < r.mesh->SubMeshCount(); ++s) {
            const auto& m = r.materials[std::min(static_cast<size_t>(s), r.materials.size() - 1)];
            const auto slot = std::find(materials.begin(), materials.end(), m) - materials.begin();
            merger.Add(static_cast<int>(slot), SubMeshShape(*r.mesh, s), p.placement, Vec4(1.0f));
        }
    }
    entry->second.merged = merger.Finish(materials);
    return entry->second.merged;
}

} // namespace

void MergeRigidParts(Transform& root, const std::vector<const MeshRenderer*>& keep) {
    std::vector<Part> parts;
    Collect(root, Mat4(1.0f), root, keep, parts);
    for (bool casts : {true, false}) {
        std::vector<Part> group;
        std::copy_if(parts.begin(), parts.end(), std::back_inserter(group),
                     [&](const Part& p) { return p.renderer->castShadows == casts; });
        // A single part gains nothing.
        if (group.size() < 2) continue;
        const MeshMerger::Merged& merged = Merge(group);
        // Without a mesh the parts stay active and draw one by one as before.
        if (!merged.mesh || merged.materials.empty()) continue;
        GameObject* holder = GameObject::Create("RigidParts", &root);
        holder->SetLayer(root.gameObject().Layer());
        auto* renderer = holder->AddComponent<MeshRenderer>(merged.mesh, merged.materials.front());
        renderer->materials = merged.materials;
        renderer->castShadows = casts;
        for (const Part& p : group) {
            // Out of the views now; the objects go at the end of the frame.
            p.renderer->gameObject().SetActive(false);
            Destroy(&p.renderer->gameObject());
        }
    }
}
