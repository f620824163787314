/*
 * Builds the city's street props and trees as objects with a renderer and a box collider. Small
 * functions merge boxes, cylinders and lathes into one look per kind; AddProps calls them up
 * front, then places an object for each tree and each prop of a known kind, pointing at those
 * shared looks. Props keep the size they are modelled at, while trees are scaled from a 10 m
 * model. The breakable flag of a prop picks its parent and decides between a trigger with a crash
 * detector and a solid box. A tree's model and turn follow from its index, so the same data gives
 * the same city.
 */
#include "game/scene/CityProps.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"
#include "game/vehicle/ColliderCloseDetector.h"

#include "engine/assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

using namespace engine;

namespace {

// Material slots of a merged mesh. The order must match the {painted, lamps} list handed to
// MeshMerger::Finish, and kSlots has to stay last because it serves as the slot count.
enum Slot { kPainted, kGlow, kSlots };

Vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
Mat4 At(float x, float y, float z) { return glm::translate(Mat4(1.0f), Vec3(x, y, z)); }

// What a kind of prop needs to be placed: its merged look and one collider box in the model's own
// space, where y = 0 is the foot of the prop.
struct PropModel {
    MeshMerger::Merged look;
    Vec3 colliderCenter{0.0f};
    Vec3 colliderSize{1.0f};
    bool castShadows = true;
};

// The shadow choice goes by the collider's height, not the mesh: a bin at 0.96 m casts none, a
// barrier at 1.2 m does. Changing a collider's size can therefore change the look.
PropModel Finish(MeshMerger& m, const CityMaterials& materials, Vec3 center, Vec3 size) {
    // Only props above knee height cast shadows: the small ones would cost a draw call for a smudge.
    return {m.Finish({materials.painted, materials.lamps}), center, size, size.y > 1.0f};
}

const Vec4 kMetal = Rgb(0.28f, 0.3f, 0.32f);

// The arm and head reach out along +z, so the pose's yaw decides which way the lamp leans. The
// glowing plate ends at 7.36 m, just where the underside of the head begins. The collider covers
// the pole alone and leaves the overhang free.
PropModel Lamp(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.09f, 7.5f, 8), At(0, 3.75f, 0), kMetal);
    m.Add(kPainted, MeshBuilder::Box({0.1f, 0.1f, 1.7f}), At(0, 7.45f, 0.8f), kMetal);
    m.Add(kPainted, MeshBuilder::Box({0.4f, 0.12f, 0.8f}), At(0, 7.42f, 1.6f), kMetal);
    m.Add(kGlow, MeshBuilder::Box({0.3f, 0.06f, 0.7f}), At(0, 7.33f, 1.6f), Vec4(1.0f));
    return Finish(m, mats, {0, 3.75f, 0}, {0.3f, 7.5f, 0.3f});
}

PropModel Hydrant(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    const Vec4 red = Rgb(0.78f, 0.14f, 0.1f);
    m.Add(kPainted, MeshBuilder::Cylinder(0.14f, 0.6f, 10), At(0, 0.3f, 0), red);
    m.Add(kPainted, MeshBuilder::Cylinder(0.17f, 0.08f, 10), At(0, 0.62f, 0), red);
    m.Add(kPainted, MeshBuilder::Box({0.44f, 0.1f, 0.1f}), At(0, 0.42f, 0), Rgb(0.85f, 0.8f, 0.7f));
    return Finish(m, mats, {0, 0.35f, 0}, {0.35f, 0.7f, 0.35f});
}

PropModel Bin(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.28f, 0.9f, 12), At(0, 0.45f, 0), Rgb(0.18f, 0.38f, 0.24f));
    m.Add(kPainted, MeshBuilder::Cylinder(0.3f, 0.06f, 12), At(0, 0.93f, 0), kMetal);
    return Finish(m, mats, {0, 0.48f, 0}, {0.6f, 0.96f, 0.6f});
}

PropModel Bench(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    const Vec4 wood = Rgb(0.55f, 0.38f, 0.22f);
    m.Add(kPainted, MeshBuilder::Box({1.8f, 0.06f, 0.45f}), At(0, 0.45f, 0), wood);
    m.Add(kPainted, MeshBuilder::Box({1.8f, 0.35f, 0.05f}), At(0, 0.72f, -0.22f), wood);
    for (const float x : {-0.75f, 0.75f}) m.Add(kPainted, MeshBuilder::Box({0.06f, 0.45f, 0.45f}), At(x, 0.22f, 0), kMetal);
    return Finish(m, mats, {0, 0.45f, 0}, {1.9f, 0.9f, 0.6f});
}

PropModel Sign(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.04f, 2.8f, 6), At(0, 1.4f, 0), Rgb(0.6f, 0.6f, 0.62f));
    m.Add(kPainted, MeshBuilder::Box({0.65f, 0.65f, 0.04f}), At(0, 2.45f, 0.05f), Rgb(0.15f, 0.32f, 0.68f));
    // The stripe is slightly thicker and further forward than the plate: its face is at z = 0.0825
    // against 0.07, so the two don't flicker in the same plane.
    m.Add(kPainted, MeshBuilder::Box({0.5f, 0.12f, 0.045f}), At(0, 2.45f, 0.06f), Rgb(0.95f, 0.95f, 0.95f));
    return Finish(m, mats, {0, 1.45f, 0}, {0.2f, 2.9f, 0.2f});
}

PropModel BusStop(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    for (const float x : {-1.75f, 1.75f})
        for (const float z : {-0.7f, 0.7f}) m.Add(kPainted, MeshBuilder::Box({0.08f, 2.6f, 0.08f}), At(x, 1.3f, z), kMetal);
    m.Add(kPainted, MeshBuilder::Box({3.8f, 0.1f, 1.7f}), At(0, 2.62f, 0), Rgb(0.22f, 0.24f, 0.27f));
    m.Add(kPainted, MeshBuilder::Box({3.5f, 1.9f, 0.04f}), At(0, 1.35f, -0.7f), Rgb(0.62f, 0.76f, 0.82f));
    m.Add(kPainted, MeshBuilder::Box({1.2f, 1.7f, 0.06f}), At(1.2f, 1.4f, -0.66f), Rgb(0.9f, 0.55f, 0.15f)); // the poster
    m.Add(kPainted, MeshBuilder::Box({2.6f, 0.06f, 0.4f}), At(-0.4f, 0.46f, -0.45f), Rgb(0.55f, 0.38f, 0.22f));
    // One box encloses the whole shelter, so the open space under the roof is blocked as well.
    return Finish(m, mats, {0, 1.35f, 0}, {3.8f, 2.7f, 1.7f});
}

PropModel Bollard(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.12f, 0.7f, 10), At(0, 0.35f, 0), Rgb(0.2f, 0.21f, 0.22f));
    m.Add(kPainted, MeshBuilder::Cylinder(0.18f, 0.12f, 10), At(0, 0.7f, 0), Rgb(0.2f, 0.21f, 0.22f));
    return Finish(m, mats, {0, 0.38f, 0}, {0.36f, 0.76f, 0.36f});
}

// Nine ribs run from x = -2.6 to 2.6; the loop's limit of 2.61 keeps the last one despite rounding
// in the float steps. At 2.5 m deep against the body's 2.44 m they stand out 3 cm on each side.
// Darkening by 0.85 also scales alpha, so 0.15 is added back to bring it to 1.
PropModel Container(const CityMaterials& mats, const Vec4& colour) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Box({6.06f, 2.59f, 2.44f}), At(0, 1.3f, 0), colour);
    // Ribs along the sides.
    for (float x = -2.6f; x <= 2.61f; x += 0.65f)
        m.Add(kPainted, MeshBuilder::Box({0.12f, 2.4f, 2.5f}), At(x, 1.3f, 0), colour * 0.85f + Vec4(0, 0, 0, 0.15f));
    return Finish(m, mats, {0, 1.3f, 0}, {6.06f, 2.59f, 2.44f});
}

// A road block: a red and white panel across the road on two legs.
PropModel Barrier(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    // Six panels of 0.8 m with centres from -2.0 to 2.0 fill 4.8 m without gaps, red at even i and
    // white at odd.
    for (int i = 0; i < 6; ++i)
        m.Add(kPainted, MeshBuilder::Box({0.8f, 0.3f, 0.06f}), At(-2.0f + 0.8f * static_cast<float>(i), 0.95f, 0),
              i % 2 ? Rgb(0.95f, 0.95f, 0.95f) : Rgb(0.8f, 0.12f, 0.1f));
    for (const float x : {-1.9f, 1.9f}) m.Add(kPainted, MeshBuilder::Box({0.08f, 1.1f, 0.5f}), At(x, 0.55f, 0), kMetal);
    return Finish(m, mats, {0, 0.6f, 0}, {4.9f, 1.2f, 0.5f});
}

PropModel CrossingSign(const CityMaterials& mats) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.06f, 3.2f, 8), At(0, 1.6f, 0), Rgb(0.9f, 0.9f, 0.9f));
    // Two boards crossed in an X. The turn is on the right of the product, so a board spins about
    // its own centre before it is lifted to 2.8 m.
    for (const float turn : {45.0f, -45.0f})
        m.Add(kPainted, MeshBuilder::Box({1.2f, 0.18f, 0.04f}), At(0, 2.8f, 0.08f) * glm::mat4_cast(AngleAxis(turn, kForward)),
              Rgb(0.85f, 0.12f, 0.1f));
    m.Add(kGlow, MeshBuilder::Box({0.5f, 0.22f, 0.1f}), At(0, 2.25f, 0.08f), Vec4(1.0f, 0.3f, 0.2f, 1.0f));
    return Finish(m, mats, {0, 1.6f, 0}, {0.4f, 3.2f, 0.4f});
}

// Scrambles an index into a repeatable number from 0 to 1, both included, taken from the low 16
// bits. Unsigned overflow wraps, which the mixing relies on. Hash01(0) is 18794 / 65535, about
// 0.287.
float Hash01(uint32_t v) {
    v = (v ^ 61u) ^ (v >> 16);
    v *= 9u;
    v ^= v >> 4;
    v *= 0x27d4eb2du;
    v ^= v >> 15;
    return static_cast<float>(v & 0xffffu) / 65535.0f;
}

// Trees at a height of 10 m; the objects scale them to their own.
constexpr float kTreeModelHeight = 10.0f;

MeshMerger::Merged RoundTree(const CityMaterials& mats, const Vec4& leaves) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.2f, 4.0f, 7), At(0, 2.0f, 0), Rgb(0.36f, 0.27f, 0.2f));
    // The profile pairs a radius with a height. It has to end at kTreeModelHeight, or the scale
    // worked out in AddProps gives wrong tree heights. The crown starts at 2.8 m, below the
    // trunk's top at 4 m, so no gap shows.
    m.Add(kPainted, MeshBuilder::Lathe({{0.0f, 2.8f}, {2.2f, 3.6f}, {3.1f, 5.4f}, {2.9f, 7.4f}, {1.8f, 9.2f}, {0.0f, 10.0f}}, 9),
          Mat4(1.0f), leaves);
    return m.Finish({mats.painted, mats.lamps});
}

MeshMerger::Merged Conifer(const CityMaterials& mats, const Vec4& needles) {
    MeshMerger m(kSlots);
    m.Add(kPainted, MeshBuilder::Cylinder(0.18f, 2.5f, 6), At(0, 1.25f, 0), Rgb(0.33f, 0.24f, 0.18f));
    // The radius shrinks and jumps out again twice, at 4.6 to 4.8 m and at 7.6 to 7.8 m, which
    // makes three tiers of branches.
    m.Add(kPainted, MeshBuilder::Lathe({{0.0f, 1.5f}, {2.4f, 2.2f}, {1.2f, 4.6f}, {1.9f, 4.8f}, {0.8f, 7.6f}, {1.2f, 7.8f}, {0.0f, 10.0f}}, 8),
          Mat4(1.0f), needles);
    return m.Finish({mats.painted, mats.lamps});
}

// Creates one object under the parent with a local pose, yaw in degrees, and the shared look. The
// look needs at least one material, since the renderer is created with the first and then given
// the full list.
GameObject* Place(const char* name, const MeshMerger::Merged& look, const Pose& pose, float scale, Transform& parent,
                  bool castShadows = true) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().SetLocalPosition(pose.position);
    o->transform().SetLocalRotation(AngleAxis(pose.yaw, kUp));
    if (scale != 1.0f) o->transform().SetLocalScale(Vec3(scale));
    auto* r = o->AddComponent<MeshRenderer>(look.mesh, look.materials.front());
    r->materials = look.materials;
    r->castShadows = castShadows;
    r->SetStatic(true);
    return o;
}

} // namespace

CityPropObjects AddProps(const CityData& city, const CityMaterials& materials, Transform& parent) {
    CityPropObjects out;
    out.breakable = GameObject::Create("Breakable Props", &parent);
    out.fixed = GameObject::Create("Street Furniture", &parent);
    out.trees = GameObject::Create("Trees", &parent);

    // The loop below keeps pointers into this map and the container array, so neither may change
    // while props are placed.
    std::map<std::string, PropModel> models = {
        {"lamp", Lamp(materials)},       {"hydrant", Hydrant(materials)}, {"bin", Bin(materials)},
        {"bench", Bench(materials)},     {"sign", Sign(materials)},       {"bus_stop", BusStop(materials)},
        {"bollard", Bollard(materials)}, {"barrier", Barrier(materials)}, {"crossing_sign", CrossingSign(materials)},
    };
    const PropModel containers[] = {Container(materials, Rgb(0.16f, 0.36f, 0.62f)), Container(materials, Rgb(0.72f, 0.2f, 0.14f)),
                                    Container(materials, Rgb(0.85f, 0.55f, 0.12f)), Container(materials, Rgb(0.25f, 0.5f, 0.32f))};
    for (std::size_t i = 0; i < city.props.size(); ++i) {
        const PropData& prop = city.props[i];
        const PropModel* model = nullptr;
        // The colour goes by the index among all props, not among containers: index 6 gives 6 % 4
        // = 2, the third colour. Inserting a prop earlier in the data recolours the containers
        // after it.
        if (prop.kind == "container") model = &containers[i % std::size(containers)];
        else if (auto it = models.find(prop.kind); it != models.end()) model = &it->second;
        // Nothing is created for such a prop, so the children of the parents don't line up with
        // the indices of city.props.
        if (!model) continue; // a kind this game draws no model for
        GameObject* o = Place(prop.kind.c_str(), model->look, prop.pose, 1.0f,
                              prop.breakable ? out.breakable->transform() : out.fixed->transform(), model->castShadows);
        if (prop.kind != "container") o->SetLayer(kSmallThingsLayer);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetCenter(model->colliderCenter);
        box->SetSize(model->colliderSize);
        box->SetIsTrigger(prop.breakable);
        if (!prop.breakable) {
            box->SetMaterial(materials.hard);
            continue;
        }
        // The detector gets the renderer, mesh and materials of this prop, so it must be added
        // after Place has made the renderer.
        auto* crash = o->AddComponent<ColliderCloseDetector>();
        crash->CrashRenderer = o->GetComponent<MeshRenderer>();
        crash->StarterMesh = model->look.mesh;
        crash->CrashObjectMaterial = model->look.materials;
    }

    const MeshMerger::Merged trees[] = {RoundTree(materials, Rgb(0.27f, 0.46f, 0.2f)), RoundTree(materials, Rgb(0.36f, 0.52f, 0.22f)),
                                        Conifer(materials, Rgb(0.16f, 0.33f, 0.19f)), Conifer(materials, Rgb(0.2f, 0.38f, 0.2f))};
    for (std::size_t i = 0; i < city.trees.size(); ++i) {
        const TreeData& tree = city.trees[i];
        const float pick = Hash01(static_cast<uint32_t>(i));
        // About a third of the trees go to each round model and a sixth to each conifer. Tree 0,
        // at 0.287, gets the first round one.
        const MeshMerger::Merged& look = trees[pick < 0.33f ? 0 : pick < 0.66f ? 1 : pick < 0.83f ? 2 : 3];
        // A different input to the hash keeps the turn from being tied to the model picked above.
        const float yaw = Hash01(static_cast<uint32_t>(i) * 7u + 3u) * 360.0f;
        GameObject* o = Place("Tree", look, {tree.position, yaw}, tree.height / kTreeModelHeight, out.trees->transform());
        o->SetLayer(kSmallThingsLayer);
        auto* trunk = o->AddComponent<BoxCollider>();
        // Measured in the 10 m model: the box spans 0 to 4 m, the height of the round tree's
        // trunk, and conifers use the same one. Crowns have no collider of their own.
        trunk->SetCenter({0, 2.0f, 0});
        trunk->SetSize({0.5f, 4.0f, 0.5f});
        trunk->SetMaterial(materials.hard);
    }
    return out;
}
