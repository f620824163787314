// Merging a model's rigid parts: the same triangles drawn with the same materials, the parts that
// can move or change left as they are, and models merged alike sharing their mesh.
#include "engine/assets/MeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/RigidParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;

namespace {

class RigidPartsTest : public ::testing::Test {
protected:
    Engine engine;
    std::shared_ptr<Material> paint = std::make_shared<Material>(), trim = std::make_shared<Material>();
    // The two meshes are shared by every model a test builds, so two models differ only in where
    // their roots stand.
    std::shared_ptr<Mesh> box = Mesh::FromData(MeshBuilder::Box({1, 0.5f, 2})),
                          wedge = Mesh::FromData(MeshBuilder::Extrusion({{0, 0}, {1, 0}, {0, 1}}, 0.3f));

    // Pointers to the parts that a test looks at after merging. The parts meant to be merged are
    // not kept here, because their objects are gone after the next frame.
    struct Model {
        GameObject* root;
        MeshRenderer *kept, *hidden, *lit, *parent, *child, *single;
    };

    MeshRenderer* Part(Transform& parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
                       const Vec3& at, const Vec3& turn = Vec3(0.0f), const Vec3& scale = Vec3(1.0f)) {
        GameObject* o = GameObject::Create("Part", &parent);
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalEulerAngles(turn);
        o->transform().SetLocalScale(scale);
        return o->AddComponent<MeshRenderer>(mesh, m);
    }

    // A model placed somewhere in the world, its parts turned, scaled (one mirrored) and nested.
    Model Build(const Vec3& at) {
        Model m{};
        m.root = GameObject::Create("Model");
        m.root->transform().SetPosition(at);
        m.root->transform().SetEulerAngles({0, 30, 0});
        m.root->transform().SetLocalScale(Vec3(1.2f));
        Transform& r = m.root->transform();
        // This box, the wedge below and the one under the arm are the shadow casters to be merged.
        // They use both paint and trim, so their merged mesh needs two submeshes.
        Part(r, box, paint, {0, 0.5f, 0});
        Part(r, wedge, trim, {0.4f, 0.2f, 1}, {0, 0, 90}, {1, 2, 0.5f});
        GameObject* arm = GameObject::Create("Arm", &r);
        arm->transform().SetLocalPosition({-1, 0, 0});
        arm->transform().SetLocalEulerAngles({72, 0, 0});
        // The scale of -1 on x mirrors the wedge, and the turned arm above it means that its place
        // in the model comes from two transforms, not one.
        Part(arm->transform(), wedge, paint, {0, 0.3f, 0}, {0, 0, 5}, {-1, 1, 1});
        // The two shadowless parts share trim, so they merge into a mesh with a single submesh.
        Part(r, box, trim, {0, 1, 0})->castShadows = false;
        Part(r, wedge, trim, {0, 1, 1})->castShadows = false;
        m.single = Part(r, box, paint, {0, 2, 0}, Vec3(0.0f), Vec3(0.1f));
        m.single->castShadows = false;
        // Now it has the same material and shadow setting as the two shadowless parts above, which
        // leaves the layer to set it apart from them.
        m.single->materials = {trim};
        m.single->gameObject().SetLayer(3); // a layer of its own: not merged, so alone among the shadowless
        // Nothing on this part itself holds it back from merging; the first test names it in the
        // list passed to MergeRigidParts.
        m.kept = Part(r, box, paint, {0, 0, -1});
        GameObject* off = GameObject::Create("Off", &r);
        // The part below is hidden through its parent, not by a switch of its own.
        off->SetActive(false);
        m.hidden = Part(off->transform(), box, paint, {0, 0, 2});
        m.lit = Part(r, box, paint, {1, 0, 0});
        m.lit->gameObject().AddComponent<Light>();
        // A part with another part beneath it: both are expected to stay separate.
        m.parent = Part(r, box, paint, {-1, 0, 0});
        m.child = Part(m.parent->transform(), box, paint, {0, 1, 0});
        return m;
    }

    // Every triangle the root's active renderers draw, by material, as world positions.
    static std::map<const Material*, std::vector<std::array<float, 9>>> Drawn(GameObject& root) {
        std::map<const Material*, std::vector<std::array<float, 9>>> out;
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
            const Mat4& world = r->transform().LocalToWorldMatrix();
            for (int s = 0; s < r->mesh->SubMeshCount(); ++s) {
                const SubMesh range = r->mesh->GetSubMesh(s);
                // A submesh beyond the end of the material list takes the last material: with one
                // material, submesh 1 uses entry 0. The list must not be empty, or size() - 1
                // would wrap around.
                auto& list = out[r->materials[std::min<size_t>(size_t(s), r->materials.size() - 1)].get()];
                for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; i += 3) {
                    std::array<Vec3, 3> corners;
                    for (int k = 0; k < 3; ++k) corners[size_t(k)] = Vec3(world * Vec4(r->mesh->positions[r->mesh->indices[i + uint32_t(k)]], 1.0f));
                    // Orders the corners by x, then y, then z, so the same triangle gives the same
                    // nine numbers whichever corner it started from.
                    std::sort(corners.begin(), corners.end(), [](const Vec3& a, const Vec3& b) {
                        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
                    });
                    std::array<float, 9> t;
                    // Merged vertices reach the world through different matrix products, so the
                    // last bits may differ. Rounding to a thousandth absorbs most of that. k = 5
                    // reads corner 1, axis z.
                    for (size_t k = 0; k < 9; ++k) t[k] = std::round(corners[k / 3][int(k % 3)] * 1e3f) / 1e3f;
                    list.push_back(t);
                }
            }
        }
        for (auto& [material, list] : out) std::sort(list.begin(), list.end());
        return out;
    }
};

} // namespace

TEST_F(RigidPartsTest, DrawsTheSameTrianglesInOneRendererPerShadowSetting) {
    // The root is far from the origin, and Build also turns and scales it, so a merge that applied
    // the root's transform twice or not at all would move the triangles.
    Model m = Build({30, -500, 7});
    const auto before = Drawn(*m.root);
    MergeRigidParts(m.root->transform(), {m.kept});
    engine.Frame(0.02f); // the merged parts' objects go

    EXPECT_EQ(Drawn(*m.root), before);
    std::vector<MeshRenderer*> merged;
    for (MeshRenderer* r : m.root->GetComponentsInChildren<MeshRenderer>())
        if (r->gameObject().Name() == "RigidParts") merged.push_back(r);
    ASSERT_EQ(merged.size(), 2u);
    for (MeshRenderer* r : merged) {
        // The shadow casters bring paint and trim, the shadowless parts only trim.
        EXPECT_EQ(r->mesh->SubMeshCount(), r->castShadows ? 2 : 1);
        EXPECT_EQ(r->materials.size(), size_t(r->mesh->SubMeshCount()));
    }
    // What can move, hide, light or be switched on its own stays as it was.
    for (MeshRenderer* r : {m.kept, m.hidden, m.lit, m.parent, m.child, m.single}) {
        EXPECT_FALSE(r->gameObject().IsDestroyed());
        EXPECT_TRUE(r->Enabled());
    }
    // Two merged renderers plus kept, lit, parent, child and single.
    EXPECT_EQ(m.root->GetComponentsInChildren<MeshRenderer>().size(), 2u + 5u); // the hidden one is not drawn
}

TEST_F(RigidPartsTest, ModelsMergedAlikeShareTheirMesh) {
    // Same parts, different places: the mesh can be shared only if the root's world position is
    // not baked into its vertices.
    Model a = Build({0, 0, 0}), b = Build({50, 0, -20});
    MergeRigidParts(a.root->transform());
    MergeRigidParts(b.root->transform());
    auto* ma = a.root->transform().Find("RigidParts")->gameObject().GetComponent<MeshRenderer>();
    auto* mb = b.root->transform().Find("RigidParts")->gameObject().GetComponent<MeshRenderer>();
    // Compares the shared pointers, so equal vertices in two separate meshes would not pass.
    EXPECT_EQ(ma->mesh, mb->mesh);
    EXPECT_EQ(ma->materials, mb->materials);
}
