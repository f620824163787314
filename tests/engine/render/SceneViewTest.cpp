/*
 * Checks what a camera's view collects for drawing: which renderers are inside it, how they are
 * grouped into batches, which cast shadows and which lights each batch gets. The fixture holds an
 * engine, one camera and a shared box and material; tests place boxes, build a view and read its
 * arrays. A batch names a run of instances by first index and count, and their matrices and
 * colours lie in two arrays of equal length, so the checks go from batch to instance to position,
 * which is column 3 of the matrix. Some tests run engine frames between builds to let physics
 * step.
 */
#include "engine/assets/MeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneView.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;

namespace {

// A camera at the origin looking along +Z, and helpers to place boxes in front of it.
class SceneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* c = GameObject::Create("Camera");
        camera = c->AddComponent<Camera>();
        camera->farClip = 100;
    }

    // Boxes made without a mesh or material share the fixture's own, which is what lets them fall
    // into one batch.
    MeshRenderer* Box(const Vec3& at, std::shared_ptr<Material> m = nullptr, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* o = GameObject::Create("Box");
        o->transform().SetPosition(at);
        return o->AddComponent<MeshRenderer>(mesh ? mesh : box, m ? m : material);
    }

    // Each call fills a new view, so anything kept from one build to the next is held outside it.
    // The 16:9 shape fixes the side planes that the tests work out by hand.
    SceneView Build(const RenderSettings& settings = {}, const Light* sun = nullptr) {
        SceneView view;
        view.Build(*camera, 16.0f / 9.0f, settings, sun);
        return view;
    }

    static int Instances(const SceneView& v) {
        int n = 0;
        for (const DrawBatch& b : v.opaque) n += int(b.instanceCount);
        return n;
    }

    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> box = Mesh::FromData(MeshBuilder::Box(Vec3(1.0f)));
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

} // namespace

TEST_F(SceneViewTest, OnlyWhatIsInsideTheViewVolumeIsDrawn) {
    struct Case {
        Vec3 at;
        bool visible;
    };
    // The boxes are 1 wide, so each reaches 0.5 around its position. The top plane at z 10.5 is at
    // 10.5 * 0.577 = 6.06, well under the raised box's bottom at 19.5, and the box at z 150 begins
    // at 149.5, past the far clip of 100.
    const Case cases[] = {
        {{0, 0, 10}, true},    // straight ahead
        {{0, 0, -10}, false},  // behind
        {{30, 0, 10}, false},  // far to the right
        {{-30, 0, 10}, false}, // far to the left
        {{0, 20, 10}, false},  // above
        {{0, 0, 150}, false},  // past the far plane
        // The right plane is at x = z * tan(30 deg) * 16 / 9: 10.77 at the box's far face (z 10.5).
        {{11.2f, 0, 10}, true},  // the box's left face at 10.7: just inside
        {{11.4f, 0, 10}, false}, // at 10.9: just outside
        {{0, 0, 0.5f}, true},  // straddles the near plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y << "," << c.at.z);
        MeshRenderer* r = Box(c.at);
        SceneView v = Build();
        EXPECT_EQ(v.visibleRenderers, c.visible ? 1 : 0);
        EXPECT_EQ(Instances(v), c.visible ? 1 : 0);
        r->gameObject().SetActive(false);
    }
}

TEST_F(SceneViewTest, HiddenObjectsDisabledRenderersAndMaskedLayersAreSkipped) {
    Box({0, 0, 10});
    Box({1, 0, 10})->SetEnabled(false);
    Box({2, 0, 10})->gameObject().SetActive(false);
    Box({3, 0, 10})->gameObject().SetLayer(5);
    EXPECT_EQ(Instances(Build()), 2);
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Instances(Build()), 1);
}

// Views look for static renderers by their cell of the ground: the cell must follow them.
TEST_F(SceneViewTest, StaticRenderersAreFoundWhereTheyStand) {
    MeshRenderer* near = Box({0, 0, 10});
    MeshRenderer* far = Box({500, 0, 10});
    near->SetStatic(true);
    far->SetStatic(true);
    EXPECT_EQ(Build().visibleRenderers, 1);
    // Everything moves by -490 in x: the far box from 500 to 10, where its left face at 9.5 is
    // inside the view, the near one from 0 to -490, out of it.
    WorldOrigin::Shift({-490, 0, 0}); // the far one comes before the camera put back
    camera->transform().SetPosition(Vec3(0.0f));
    SceneView v = Build();
    EXPECT_EQ(v.visibleRenderers, 1);
    ASSERT_EQ(v.instances.size(), 1u);
    EXPECT_EQ(Vec3(v.instances[0][3]), Vec3(10, 0, 10));
    near->SetStatic(false); // moved as a moving one
    near->transform().SetPosition({-2, 0, 10});
    far->SetEnabled(false);
    v = Build();
    ASSERT_EQ(v.instances.size(), 1u);
    EXPECT_EQ(Vec3(v.instances[0][3]), Vec3(-2, 0, 10));
    far->SetEnabled(true);
    EXPECT_EQ(Build().visibleRenderers, 2);
    // A static one drawn already is drawn where a later shift puts it.
    WorldOrigin::Shift({0, 0, 5});
    camera->transform().SetPosition(Vec3(0.0f));
    v = Build();
    ASSERT_EQ(v.instances.size(), 2u);
    std::vector<Vec3> at = {Vec3(v.instances[0][3]), Vec3(v.instances[1][3])};
    EXPECT_NE(std::find(at.begin(), at.end(), Vec3(10, 0, 15)), at.end());
    EXPECT_NE(std::find(at.begin(), at.end(), Vec3(-2, 0, 15)), at.end());
}

TEST_F(SceneViewTest, RepeatedMeshesWithOneMaterialLookBecomeOneBatch) {
    auto sphere = Mesh::Sphere(0.5f);
    auto red = std::make_shared<Material>(); // differs from the boxes' white only in colour
    red->SetColor({1, 0, 0, 1});
    auto glossy = std::make_shared<Material>();
    glossy->SetFloat("_Glossiness", 0.9f);
    for (int i = 0; i < 100; ++i) Box({float(i % 10) - 5, float(i / 10) - 5, 40});
    for (int i = 0; i < 30; ++i) Box({float(i % 10) - 5, 0, 30}, red);
    for (int i = 0; i < 20; ++i) Box({float(i % 10) - 5, 1, 30}, red, sphere);
    for (int i = 0; i < 10; ++i) Box({float(i % 10) - 5, 2, 35}, glossy);
    // Colour goes with the instance, not the batch, so the 100 white and 30 red boxes merge into
    // 130; the 20 spheres differ in mesh and the 10 glossy boxes in look, so each group keeps a
    // batch of its own.
    SceneView v = Build();
    ASSERT_EQ(v.opaque.size(), 3u);
    std::vector<uint32_t> counts;
    for (const DrawBatch& b : v.opaque) counts.push_back(b.instanceCount);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<uint32_t>{10, 20, 130}));
    // Each instance is the model matrix of a renderer of its batch, with that renderer's colour.
    ASSERT_EQ(v.instanceColors.size(), v.instances.size());
    for (const DrawBatch& b : v.opaque)
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            const Mat4& model = v.instances[b.firstInstance + i];
            // The depth each group was placed at tells whose instance this is: 40 for the white
            // boxes, 30 for the red ones, 35 for the glossy; among the red, y 1 marks the spheres.
            // These whole numbers are exact in a float, so they can be compared with ==.
            const bool isRed = model[3].z == 30.0f, isGlossy = model[3].z == 35.0f;
            EXPECT_EQ(b.material == glossy.get(), isGlossy);
            EXPECT_EQ(b.mesh == sphere.get(), isRed && model[3].y == 1.0f);
            EXPECT_EQ(v.instanceColors[b.firstInstance + i], isRed ? Vec4(1, 0, 0, 1) : Vec4(1));
        }
}

TEST_F(SceneViewTest, TransparentMeshesAreDrawnFarthestFirstInRunsOfOneMeshAndLook) {
    auto glass = std::make_shared<Material>();
    glass->SetBlend(BlendMode::Transparent);
    auto tinted = std::make_shared<Material>(*glass); // the same look in another colour
    tinted->SetColor({0.2f, 0.4f, 1, 0.5f});
    Box({0, 0, 10}, glass);
    Box({0, 0, 30}, glass);
    Box({0, 0, 25}, glass, Mesh::Sphere(0.5f)); // between the far box and the rest
    Box({0, 0, 20}, tinted);
    Box({0, 0, 15}); // opaque
    SceneView v = Build();
    EXPECT_EQ(v.opaque.size(), 1u);
    ASSERT_EQ(v.transparent.size(), 3u);
    std::vector<uint32_t> counts;
    for (const DrawBatch& b : v.transparent) counts.push_back(b.instanceCount);
    // From the back: the box at 30, the sphere at 25, then the boxes at 20 and 10 as one run. The
    // far box has their mesh and look but cannot join them, as the sphere has to be drawn in
    // between.
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 2}));
    float previous = 1e9f;
    // The transparent instances fill the end of the array, so the walk from the first of them to
    // the last must meet falling depths across all the batches.
    for (uint32_t i = v.transparent.front().firstInstance; i < v.instances.size(); ++i) {
        EXPECT_LT(v.instances[i][3].z, previous);
        previous = v.instances[i][3].z;
    }
    // The nearest, at z 10, comes last and the tinted one at 20 just before it; one draw still
    // carries both colours.
    EXPECT_EQ(v.instanceColors.back(), glass->Color());
    EXPECT_EQ(v.instanceColors[v.instanceColors.size() - 2], tinted->Color());
}

TEST_F(SceneViewTest, SubmeshesUseTheirOwnMaterials) {
    auto twoParts = std::make_shared<Mesh>(*box);
    // The box's 36 indices are cut in half, and each submesh takes the material at its own place
    // in the renderer's list.
    twoParts->submeshes = {{0, 18}, {18, 18}};
    auto second = std::make_shared<Material>();
    MeshRenderer* r = Box({0, 0, 10}, material, twoParts);
    r->materials.push_back(second);
    SceneView v = Build();
    ASSERT_EQ(v.opaque.size(), 2u);
    for (const DrawBatch& b : v.opaque) EXPECT_EQ(b.range.firstIndex, b.material == second.get() ? 18u : 0u);
}

TEST_F(SceneViewTest, LevelOfDetailFollowsDistanceAndBias) {
    GameObject* o = GameObject::Create("Tower");
    auto* lod = o->AddComponent<LodGroup>();
    lod->size = 2.0f;
    auto fine = std::make_shared<Material>(), rough = std::make_shared<Material>();
    MeshRenderer* detailed = Box({0, 0, 0}, fine);
    MeshRenderer* coarse = Box({0, 0, 0}, rough);
    detailed->transform().SetParent(&o->transform(), false);
    coarse->transform().SetParent(&o->transform(), false);
    // Each level has the least relative height at which it shows: from 0.3 up the fine one, from
    // 0.05 to 0.3 the rough one, below that nothing.
    lod->levels = {{0.3f, {detailed}}, {0.05f, {coarse}}};
    // Relative height = size / (2 * distance * tan(30 deg)) * bias.
    struct Case {
        float distance, bias;
        const Material* shown; // null: neither level
    };
    const Case cases[] = {
        {2.0f, 1.0f, fine.get()},   // 0.87
        {10.0f, 1.0f, rough.get()}, // 0.17
        {10.0f, 2.0f, fine.get()},  // 0.35 with the bias
        {50.0f, 1.0f, nullptr},     // 0.035: below every level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " bias " << c.bias);
        o->transform().SetPosition({0, 0, c.distance});
        RenderSettings s;
        s.lodBias = c.bias;
        SceneView v = Build(s);
        if (!c.shown) {
            EXPECT_TRUE(v.opaque.empty());
            continue;
        }
        ASSERT_EQ(v.opaque.size(), 1u);
        EXPECT_EQ(v.opaque[0].material, c.shown);
    }
}

TEST_F(SceneViewTest, ShadowCastersNeedTheQualitySettingAndACastingSun) {
    Box({0, 0, 10});
    Box({0, 0, 12})->castShadows = false;
    GameObject* s = GameObject::Create("Sun");
    s->transform().SetLocalEulerAngles({50, 0, 0});
    auto* sun = s->AddComponent<Light>();
    RenderSettings settings;
    // The first build lacks the quality setting and the second the sun's own flag; only with both
    // on are casters gathered.
    EXPECT_TRUE(Build(settings, sun).shadowCasters.empty());
    settings.shadows = true;
    EXPECT_TRUE(Build(settings, sun).shadowCasters.empty()); // the sun does not cast
    sun->shadows = true;
    SceneView v = Build(settings, sun);
    EXPECT_TRUE(v.shadows);
    ASSERT_EQ(v.shadowCasters.size(), 1u);
    EXPECT_EQ(v.shadowCasters[0].instanceCount, 1u);
    // A caster batch has no material here, so code that walks these batches must not read one from
    // them.
    EXPECT_EQ(v.shadowCasters[0].material, nullptr);
}

TEST_F(SceneViewTest, ShadowCastersDrawOpaqueSubmeshesThatFollowEachOtherInOneRange) {
    GameObject* s = GameObject::Create("Sun");
    s->transform().SetLocalEulerAngles({50, 0, 0});
    auto* sun = s->AddComponent<Light>();
    sun->shadows = true;
    RenderSettings settings;
    settings.shadows = true;
    auto glass = std::make_shared<Material>();
    glass->SetBlend(BlendMode::Transparent);
    auto mesh = std::make_shared<Mesh>(*box);
    // n is the box's 36 indices. Three more copies of the list follow it, so that each of the four
    // submeshes draws the whole box from its own stretch of the index array.
    const auto n = uint32_t(box->indices.size());
    mesh->indices.insert(mesh->indices.end(), box->indices.begin(), box->indices.end());
    mesh->indices.insert(mesh->indices.end(), box->indices.begin(), box->indices.end());
    mesh->indices.insert(mesh->indices.end(), box->indices.begin(), box->indices.end());
    mesh->submeshes = {{0, n}, {n, n}, {2 * n, n}, {3 * n, n}};
    mesh->MarkChanged();
    struct Case {
        std::vector<bool> seeThrough; // of the four submeshes
        std::vector<SubMesh> ranges;
    };
    // With n = 36: all opaque gives one range of 144; a see-through third submesh breaks it into 0
    // to 71 and 108 to 143; see-through ends leave 36 to 107 as a single range.
    for (const Case& c : {Case{{false, false, false, false}, {{0, 4 * n}}}, Case{{false, false, true, false}, {{0, 2 * n}, {3 * n, n}}},
                          Case{{true, false, false, true}, {{n, 2 * n}}}}) {
        MeshRenderer* r = Box({0, 0, 10}, nullptr, mesh);
        r->materials.clear();
        for (bool clear : c.seeThrough) r->materials.push_back(clear ? glass : material);
        SceneView v = Build(settings, sun);
        std::vector<SubMesh> ranges;
        for (const DrawBatch& b : v.shadowCasters) ranges.push_back(b.range);
        std::sort(ranges.begin(), ranges.end(), [](SubMesh a, SubMesh b) { return a.firstIndex < b.firstIndex; });
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].firstIndex, c.ranges[i].firstIndex);
            EXPECT_EQ(ranges[i].indexCount, c.ranges[i].indexCount);
        }
        // Seen by the camera, each submesh keeps its material's draw.
        EXPECT_EQ(v.opaque.size() + v.transparent.size(), 4u);
        // The box must be gone before the next case, or its ranges would be counted with the next
        // one's, so a frame is run after Destroy.
        Destroy(&r->gameObject());
        engine.Frame(0.02f);
    }
}

TEST_F(SceneViewTest, HeadlessRendererPreparesEveryEnabledCameraInDepthOrder) {
    auto renderer = Renderer::Create(nullptr);
    ASSERT_TRUE(renderer);
    GameObject* o = GameObject::Create("Second");
    auto* second = o->AddComponent<Camera>();
    second->depth = -1;
    Box({0, 0, 10});
    renderer->Render();
    ASSERT_EQ(renderer->Views().size(), 2u);
    EXPECT_EQ(renderer->Views()[0].camera, second);
    EXPECT_EQ(renderer->Views()[1].camera, camera);
    EXPECT_EQ(renderer->Stats().drawCalls, 0); // no GPU
    // The one box is seen by both cameras, so it counts twice.
    EXPECT_EQ(renderer->Stats().instances, 2);
    second->SetEnabled(false);
    renderer->Render();
    EXPECT_EQ(renderer->Views().size(), 1u);
}

TEST_F(SceneViewTest, InterpolatedBodiesAreDrawnBetweenTheirSteps) {
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    MeshRenderer* r = Box({0, 10, 20});
    r->gameObject().AddComponent<BoxCollider>();
    auto* body = r->gameObject().AddComponent<RigidBody>();
    body->SetInterpolate(true);
    // Five frames make 0.065 s: three steps of 0.02 and 0.005 left over, which puts the drawn pose
    // between two steps.
    for (int i = 0; i < 5; ++i) engine.Frame(0.013f); // frames out of step with the 0.02 s physics
    Vec3 shown = body->InterpolatedPosition(), latest = r->transform().Position();
    ASSERT_GT(glm::length(latest - shown), 1e-4f);
    SceneView v = Build();
    ASSERT_EQ(v.instances.size(), 1u);
    EXPECT_NEAR(glm::length(Vec3(v.instances[0][3]) - shown), 0.0f, 1e-4f);
}

// Views keep each renderer's matrix and box between frames: whatever moves it must show.
TEST_F(SceneViewTest, AKeptPoseFollowsWhatMovedSinceTheLastFrame) {
    // Builds a view and gives the place of an opaque instance within 0.0001 of where the
    // renderer's transform stands, or nothing when none is there, so a stale pose comes back as
    // empty.
    auto drawnAt = [&](const MeshRenderer* r) -> std::optional<Vec3> {
        SceneView v = Build();
        for (const DrawBatch& b : v.opaque)
            for (uint32_t i = 0; i < b.instanceCount; ++i) {
                Vec3 at(v.instances[b.firstInstance + i][3]);
                if (glm::length(at - r->transform().Position()) < 1e-4f) return at;
            }
        return std::nullopt;
    };
    GameObject* parent = GameObject::Create("Parent");
    MeshRenderer* r = Box({0, 0, 10});
    r->transform().SetParent(&parent->transform());
    ASSERT_TRUE(drawnAt(r));
    parent->transform().SetPosition({3, 0, 0}); // a parent moved
    EXPECT_TRUE(drawnAt(r));
    // The source has been drawn already, so the copy must not go on using a pose kept for it.
    GameObject* copy = Instantiate(r->gameObject());
    copy->transform().SetPosition({-3, 0, 20}); // a copy stands on its own
    EXPECT_TRUE(drawnAt(copy->GetComponent<MeshRenderer>()));

    // A mesh edited to reach into the view from beside it.
    auto mesh = std::make_shared<Mesh>(*box);
    MeshRenderer* beside = Box({40, 0, 10}, nullptr, mesh);
    EXPECT_FALSE(drawnAt(beside));
    // The box reaches from -0.5 to 0.5, so 80 times wider it spans -40 to 40 about its centre at x
    // 40 and comes back as far as x 0, in the middle of the view.
    for (Vec3& p : mesh->positions) p.x *= 80.0f;
    mesh->MarkChanged();
    EXPECT_EQ(Build().visibleRenderers, 3);

    // Drawn between steps while its body lives, where it stands once the body is gone.
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    r->gameObject().AddComponent<BoxCollider>();
    auto* body = r->gameObject().AddComponent<RigidBody>();
    body->SetInterpolate(true);
    for (int i = 0; i < 5; ++i) engine.Frame(0.013f);
    // An interpolated body is drawn away from its transform's position, so the search by that
    // position must fail.
    ASSERT_FALSE(drawnAt(r)); // between its steps
    Destroy(body);
    // The 0.005 s left over from the frames before and this 0.001 make 0.006, short of the 0.02 a
    // step takes.
    engine.Frame(0.001f); // too short for a step: the object stays where it was

    EXPECT_TRUE(drawnAt(r));
}

// Merging materials of one look must not change what lights each renderer.
TEST_F(SceneViewTest, MaterialsOfOneLookShareADrawOnlyWhereTheirLightsAgree) {
    auto red = std::make_shared<Material>(*material);
    red->SetColor({1, 0, 0, 1});
    Box({-6, 0, 20}, red);
    Box({-4, 0, 20}, red);
    Box({6, 0, 20});
    EXPECT_EQ(Build().opaque.size(), 1u); // no lights: one draw
    GameObject* o = GameObject::Create("Lamp over the white box");
    o->transform().SetPosition({6, 2, 20});
    auto* lamp = o->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 4.0f;
    // The lamp hangs 2 above the white box and reaches 4; the nearest red box ends at x -3.5, 9.5
    // away. With different lights the two colours can no longer share a draw.
    SceneView v = Build();
    ASSERT_EQ(v.opaque.size(), 2u);
    for (const DrawBatch& b : v.opaque) {
        EXPECT_EQ(b.instanceCount, b.material == red.get() ? 2u : 1u);
        EXPECT_EQ(b.lightCount, b.material == red.get() ? 0 : 1);
    }
}

TEST_F(SceneViewTest, EachBatchTakesTheNearestLightsThatReachIt) {
    Box({0, 0, 20}, std::make_shared<Material>()); // its own batch, at the origin of the lights below
    auto lamp = [](const char* name, const Vec3& at, float range, LightType type = LightType::Point) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        auto* l = o->AddComponent<Light>();
        l->type = type;
        l->range = range;
        return l;
    };
    lamp("sun", {0, 50, 0}, 0.0f, LightType::Directional);  // the sun is no local light
    lamp("near", {0, 2, 20}, 10.0f);
    lamp("nearer", {0, 0, 21}, 10.0f, LightType::Spot);
    lamp("far", {0, 8, 20}, 10.0f);
    lamp("short", {0, 4, 20}, 3.0f);                       // stops 0.5 m short of the box
    lamp("farthest", {0, 9.4f, 20}, 10.0f);
    lamp("night", {0, 1, 20}, 10.0f)->nightOnly = true;
    lamp("behind the camera", {0, 0, -30}, 10.0f);         // cannot light anything in view
    // Turns a batch's lights back into names: the batch holds indices into the view's lights, and
    // a light is known by its position, which works because each lamp stands at a place of its
    // own. The names keep the batch's order.
    auto chosen = [&](const RenderSettings& s) {
        SceneView v = Build(s);
        std::vector<std::string> names;
        for (const DrawBatch& b : v.opaque)
            for (int i = 0; i < b.lightCount; ++i)
                for (const Light* l : Light::AllLights())
                    if (l->transform().Position() == v.lights[b.lights[size_t(i)]].position) names.push_back(l->gameObject().Name());
        return names;
    };
    struct Case {
        int lightsPerDraw;
        bool night;
        std::vector<std::string> names;
    };
    // The lists are compared in order, nearest first: from the box's centre, nearer is 1 away,
    // near 2, far 8 and farthest 9.4. A limit of 2 keeps the front of that list, and at night the
    // night lamp, 1 above the centre, takes the place of near.
    const Case cases[] = {
        {4, false, {"nearer", "near", "far", "farthest"}},
        {2, false, {"nearer", "near"}},
        {2, true, {"night", "nearer"}},
        {9, false, {"nearer", "near", "far", "farthest"}}, // no more than the shaders take
        {0, true, {}},                                      // the cheap path
    };
    for (const Case& c : cases) {
        RenderSettings s;
        s.lightsPerDraw = c.lightsPerDraw;
        s.night = c.night;
        EXPECT_EQ(chosen(s), c.names) << c.lightsPerDraw << (c.night ? " at night" : "");
    }
}
