/*
 * Fills an engine with a complete scene from code: render settings, sun, ground, city, plaza,
 * camera with its effects, rain and the UI panel. BuildCity and BuildPlaza must get the same
 * center, because the first leaves a square free around it and the second furnishes that square.
 * Meshes and materials are shared between many objects, so an edit to one material reaches each
 * object that uses it. Heights, wall choices and tree sizes are drawn from Random in loop order,
 * so an added draw changes the city that follows it.
 */
#include "app/DemoScene.h"

#include "app/DemoDropper.h"
#include "app/DemoOrbitCamera.h"
#include "app/DemoPanel.h"
#include "engine/assets/MeshBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

std::shared_ptr<Material> Lit(const Vec4& color, float glossiness) {
    auto m = std::make_shared<Material>("Lit");
    m->SetColor(color);
    m->SetFloat("_Glossiness", glossiness);
    return m;
}

GameObject* Place(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Vec3& at,
                  const Vec3& scale = Vec3(1.0f)) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    // The pointers were taken by value, so moving them on leaves the caller's own copies usable
    // for the next object.
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

std::shared_ptr<Bitmap> Asphalt() {
    auto t = std::make_shared<Bitmap>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Lines fall on x or y = 0 and 32, so the bitmap holds two by two cells. Other pixels
            // get one of five grain steps from 0.26 to 0.34: at (2, 1) the sum 27 leaves 2, hence
            // 0.30.
            bool line = (x % 32 < 1) || (y % 32 < 1);
            float grain = 0.02f * float((x * 7 + y * 13) % 5);
            float v = line ? 0.4f : 0.26f + grain;
            t->SetPixel(x, y, {v, v, v * 1.04f, 1.0f});
        }
    return t;
}

void BuildCity(const Vec3& center) {
    auto box = Mesh::FromData(MeshBuilder::Box(Vec3(1.0f)));
    auto sphere = Mesh::Sphere(1.0f, 12, 8);
    const std::shared_ptr<Material> walls[3] = {Lit({0.62f, 0.6f, 0.57f, 1}, 0.2f), Lit({0.6f, 0.34f, 0.26f, 1}, 0.15f),
                                                Lit({0.36f, 0.45f, 0.58f, 1}, 0.75f)};
    auto leaves = Lit({0.2f, 0.45f, 0.18f, 1}, 0.1f);
    // 1,700 buildings on blocks of 4 x 4 lots with streets between, and 300 trees along the streets.
    const float lot = 9.0f;
    const int columns = 60;
    int buildings = 0, trees = 0;
    // There is no fixed row count: rows are added until 1,700 buildings stand, which with these
    // constants happens in row 46, at z = 216 from the center. Changing the lot pattern or the
    // plaza's size moves that far edge.
    for (int iz = 0; buildings < 1700; ++iz)
        for (int ix = 0; ix < columns && buildings < 1700; ++ix) {
            // Columns 0 to 59 run from x = -270 to 261 about the center, and row 22 lies level
            // with it.
            Vec3 at = center + Vec3((float(ix) - columns / 2.0f) * lot, 0.0f, (float(iz) - 22.0f) * lot);
            bool street = ix % 5 == 4 || iz % 5 == 4;
            // Offsets are multiples of 9, so 54 is left out and 63 is kept: 13 by 13 cells stay
            // empty. They count neither as buildings nor as trees.
            if (std::abs(at.x - center.x) < 62 && std::abs(at.z - center.z) < 62) continue; // the plaza
            if (street) {
                // Takes every third street cell; in row 4 those are columns 2, 5, 8 and so on.
                if (trees < 300 && (ix + iz) % 3 == 0) {
                    float r = Random::Range(1.2f, 2.0f);
                    Place("Tree", sphere, leaves, at + Vec3(0, r + 0.5f, 0), Vec3(r));
                    ++trees;
                }
                continue;
            }
            float h = Random::Range(4.0f, 34.0f);
            // The box is centered on its origin, so it is raised by half its height to stand on
            // the ground: h = 20 puts the center at 10. The wall index must stay below 3, the size
            // of walls.
            Place("Building", box, walls[Random::Range(0, 3)], at + Vec3(0, h * 0.5f, 0), {7.0f, h, 7.0f});
            ++buildings;
        }
    while (trees < 300) { // the rest ring the plaza
        float a = float(trees) * 0.7f, r = 26.0f + float(trees % 7);
        Place("Tree", sphere, leaves, center + Vec3(std::sin(a) * r, 1.6f, std::cos(a) * r), Vec3(1.1f));
        ++trees;
    }
}

void BuildPlaza(const Vec3& c) {
    auto box = Mesh::FromData(MeshBuilder::Box(Vec3(1.0f)));
    auto sphere = Mesh::Sphere(0.5f);
    // Street lamps: emissive, so they glow.
    auto lamp = Lit({1, 0.9f, 0.7f, 1}, 0.0f);
    lamp->SetColor("_EmissionColor", {1.0f, 0.8f, 0.45f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        // 0.785 is about an eighth of a turn, so the eight lamps close a circle of radius 18.
        float a = float(i) * 0.785f;
        Place("Lamp", box, lamp, c + Vec3(std::sin(a) * 18, 4.5f, std::cos(a) * 18), {0.5f, 0.5f, 0.5f});
    }
    // Glass panes.
    auto glass = Lit({0.55f, 0.78f, 0.95f, 0.35f}, 0.9f);
    // The alpha of 0.35 only lets the scene show through with this blend mode.
    glass->SetBlend(BlendMode::Transparent);
    for (int i = 0; i < 4; ++i)
        Place("Glass", box, glass, c + Vec3(-12.0f + float(i) * 8.0f, 2.0f, -10.0f), {6.0f, 4.0f, 0.15f});
    // Falling bodies, dropped again one after another.
    auto orange = Lit({0.95f, 0.55f, 0.15f, 1}, 0.6f);
    auto red = Lit({0.85f, 0.15f, 0.12f, 1}, 0.8f);
    auto* dropper = GameObject::Create("Dropper")->AddComponent<DemoDropper>();
    for (int i = 0; i < 6; ++i) {
        bool round = i % 2 == 1;
        // Place sets the position before the dropper sees the body, because Add records the
        // current position as the one to return to. The bodies start at heights from 10 to 25 in
        // steps of 3.
        GameObject* o = Place("Falling", round ? sphere : box, round ? red : orange,
                              c + Vec3(-6.0f + float(i) * 2.5f, 10.0f + float(i) * 3.0f, 4.0f), Vec3(1.2f));
        if (round) o->AddComponent<SphereCollider>();
        else o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<RigidBody>();
        body->SetInterpolate(true);
        dropper->Add(body);
    }
    // A fire with smoke and sparks on a plinth.
    Place("Plinth", box, Lit({0.3f, 0.3f, 0.32f, 1}, 0.1f), c + Vec3(8, 0.5f, 6), {2, 1, 2});
    const ParticleLook looks[3] = {ParticleLook::Flame, ParticleLook::Smoke, ParticleLook::Spark};
    for (ParticleLook look : looks) {
        GameObject* o = GameObject::Create("Fire");
        o->transform().SetLocalPosition(c + Vec3(8, 1.1f, 6));
        o->transform().SetLocalRotation(LookRotation(kUp, kForward)); // emit upwards
        auto* p = o->AddComponent<ParticleSystem>(look);
        // A bonfire rather than an exhaust flame.
        p->minSize *= 3.0f;
        p->maxSize *= 3.0f;
        p->minSpeed *= 1.5f;
        p->maxSpeed *= 1.5f;
        if (look == ParticleLook::Smoke) p->simulationSpace = SimulationSpace::World;
    }
    // The route: a ribbon lying on the road.
    GameObject* route = GameObject::Create("Route");
    // Turns the object's z axis upwards; with the TransformZ alignment below, the ribbon then lies
    // flat instead of facing the camera.
    route->transform().SetLocalRotation(LookRotation(kUp, kForward));
    auto* line = route->AddComponent<LineRenderer>();
    line->alignment = LineAlignment::TransformZ;
    line->startWidth = line->endWidth = 1.2f;
    line->startColor = {0.2f, 0.7f, 1.0f, 0.9f};
    line->endColor = {0.9f, 0.3f, 1.0f, 0.9f};
    std::vector<Vec3> points;
    // Both ends are included, so 41 points cover x from -40 to 40 in steps of 2.
    for (int i = 0; i <= 40; ++i) {
        float t = float(i) / 40.0f;
        // The 0.06 lifts the ribbon off the ground plane so the two surfaces do not coincide.
        points.push_back(c + Vec3(-40.0f + 80.0f * t, 0.06f, 22.0f + 6.0f * std::sin(t * 9.0f)));
    }
    line->SetPositions(points);
}

} // namespace

void BuildDemoScene(Engine& engine) {
    Renderer* renderer = engine.GetSystem<Renderer>();
    const Vec3 center{0.0f};
    // Without a renderer the settings are skipped, but the objects below are still made.
    if (renderer) {
        RenderSettings& s = renderer->Settings();
        auto sky = std::make_shared<Material>("Sky");
        sky->SetColor("_TopColor", {0.22f, 0.42f, 0.78f, 1});
        sky->SetColor("_HorizonColor", {0.74f, 0.81f, 0.88f, 1});
        sky->SetColor("_GroundColor", {0.42f, 0.4f, 0.37f, 1});
        s.skybox = sky;
        s.fog = true;
        // Equal to the sky's horizon color, so distant buildings fade into the sky without a
        // visible edge. Change the two together.
        s.fogColor = {0.74f, 0.81f, 0.88f, 1};
        s.fogStart = 60;
        s.fogEnd = 420;
        s.ambientLight = {0.38f, 0.4f, 0.46f, 1};
        s.shadows = true;
        s.shadowDistance = 90;
    }

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.05f;
    light->shadows = true;

    auto ground = std::make_shared<Material>("Lit");
    ground->SetTexture("_MainTex", Asphalt());
    ground->SetTextureScale("_MainTex", {60, 60});
    ground->SetFloat("_Glossiness", 0.24f);
    GameObject* floor = Place("Ground", Mesh::Plane(1000, 1000), ground, center);
    floor->GetComponent<MeshRenderer>()->castShadows = false;
    auto* solid = floor->AddComponent<BoxCollider>();
    // The collider is 1 thick and lowered by half of that, which puts its top at height 0, level
    // with the visible plane.
    solid->SetSize({1000, 1, 1000});
    solid->SetCenter({0, -0.5f, 0});

    BuildCity(center);
    BuildPlaza(center);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    // Lies beyond fogEnd at 420, so objects are lost in the fog before the clip plane cuts them.
    camera->farClip = 600;
    auto* orbit = cam->AddComponent<DemoOrbitCamera>();
    orbit->center = center;
    orbit->radius = 48;
    orbit->height = 16;
    cam->AddComponent<Bloom>()->threshold = 0.9f;
    auto* grading = cam->AddComponent<ColorGrading>();
    grading->temperature = -0.2f;
    grading->saturation = 1.05f;
    // Lowers the darker tones and raises the brighter ones for more contrast, while black and
    // white stay where they are.
    grading->rgbCurve = Curve{{0, 0}, {0.25f, 0.22f}, {0.75f, 0.8f}, {1, 1}};

    // Rain over the plaza and the camera's circle.
    GameObject* rain = GameObject::Create("Rain");
    // Starts the drops above the camera, which orbits at height 16. The box of 110 by 110 covers
    // its circle, 96 across.
    rain->transform().SetLocalPosition(center + Vec3(0, 18, 0));
    auto* drops = rain->AddComponent<ParticleSystem>(ParticleLook::Rain);
    drops->boxSize = {110, 0, 110};
    drops->emissionRate = 2500;
    drops->maxParticles = 4000;

    DemoPanel::Build();
}
