/*
 * Builds a football pitch with its goals, a scoring trigger and a ball that can be pushed. A
 * painter converts pitch coordinates to world space and adds stripes and lines to a shared merger.
 * Goal parts go both to that merger and to a collision mesh, so what is seen and what is solid
 * have the same shape. Once the parts are gathered, the merged look and, if there are goals, the
 * collision mesh are attached to the pitch object. The trigger and the ball are separate objects
 * beside it.
 */
#include "game/scene/CityPitch.h"

#include "game/missions/BallControl.h"
#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"

#include "engine/assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

using namespace engine;

namespace {

// The order must match the material list passed to AttachRenderer: ground first, then painted.
enum Slot { kGrass, kPaint, kSlots };
const Vec4 kStripeA{0.36f, 0.62f, 0.27f, 1.0f};
const Vec4 kStripeB{0.31f, 0.55f, 0.24f, 1.0f};
const Vec4 kLine{0.97f, 0.97f, 0.95f, 1.0f};
// The grass lies a centimetre below the lines so that the two do not share a plane.
constexpr float kGrassLevel = -0.01f, kLineLevel = 0.0f, kLineWidth = 0.12f;
constexpr float kBallRadius = 0.6f; // big enough to push about with a car
constexpr float kBallMass = 12.0f;

// Paints in the pitch's own frame: x across, z along, metres from the centre.
class PitchPainter {
public:
    // Keeps a reference to the merger, which must outlive the painter.
    PitchPainter(const PitchData& pitch, MeshMerger& look)
        : look_(look), centre_(pitch.center.position), turn_(AngleAxis(pitch.center.yaw, kUp)) {}

    Vec3 World(float x, float y, float z) const { return centre_ + turn_ * Vec3(x, y, z); }

    void Rect(int slot, float x0, float z0, float x1, float z1, float y, const Vec4& color, float uvScale) {
        look_.AddGroundPolygon(slot, {World(x0, y, z0), World(x1, y, z0), World(x1, y, z1), World(x0, y, z1)}, uvScale, color);
    }
    void Line(float x0, float z0, float x1, float z1) {
        // d is half a line width along the line and n the same across it. Both ends are extended
        // by d, so lines meeting at a right angle fill their corner. From (0,0) to (10,0) the
        // painted area covers x from -0.06 to 10.06 and z from -0.06 to 0.06. The ends must
        // differ, since a zero length has no direction.
        const Vec2 d = glm::normalize(Vec2(x1 - x0, z1 - z0)) * (kLineWidth * 0.5f), n(-d.y, d.x);
        look_.AddGroundPolygon(kPaint, {World(x0 + n.x - d.x, kLineLevel, z0 + n.y - d.y), World(x1 + n.x + d.x, kLineLevel, z1 + n.y + d.y),
                                        World(x1 - n.x + d.x, kLineLevel, z1 - n.y + d.y), World(x0 - n.x - d.x, kLineLevel, z0 - n.y - d.y)},
                               1.0f, kLine);
    }
    void Box(float x0, float z0, float x1, float z1) {
        Line(x0, z0, x1, z0);
        Line(x1, z0, x1, z1);
        Line(x1, z1, x0, z1);
        Line(x0, z1, x0, z0);
    }
    // An arc of a circle around (x, z) from one angle to another (radians, 0 along +x).
    void Arc(float x, float z, float r, float from, float to) {
        // The arc is drawn as straight chords: a full circle gets 15 degrees per step, and the
        // extended line ends cover the joints.
        constexpr int kSteps = 24;
        for (int i = 0; i < kSteps; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / kSteps, b = from + (to - from) * static_cast<float>(i + 1) / kSteps;
            Line(x + r * std::cos(a), z + r * std::sin(a), x + r * std::cos(b), z + r * std::sin(b));
        }
    }

private:
    MeshMerger& look_;
    Vec3 centre_;
    Quat turn_;
};

} // namespace

CityPitchObjects AddPitch(const CityData& city, const CityMaterials& materials, Transform& parent) {
    const PitchData& pitch = city.pitch;
    CityPitchObjects out;
    MeshMerger look(kSlots);
    PitchPainter paint(pitch, look);
    const float hw = pitch.size.x * 0.5f, hl = pitch.size.y * 0.5f;
    constexpr float kMargin = 4.0f;
    // Mown stripes across the pitch.
    const int stripes = 12;
    // The stripes include the margin at both ends: with hl = 50 they start at -54 and each is 108
    // / 12 = 9 deep.
    const float from = -hl - kMargin, each = (2 * (hl + kMargin)) / stripes;
    for (int i = 0; i < stripes; ++i)
        paint.Rect(kGrass, -hw - kMargin, from + each * static_cast<float>(i), hw + kMargin, from + each * static_cast<float>(i + 1),
                   kGrassLevel, i % 2 ? kStripeA : kStripeB, 1.0f / kGroundTextureMetres);
    paint.Box(-hw, -hl, hw, hl);
    paint.Line(-hw, 0, hw, 0);
    paint.Arc(0, 0, 9.15f, 0.0f, 6.2831853f);
    for (const float end : {-1.0f, 1.0f}) {
        // The sign mirrors the markings, and subtracting end times a depth always leads towards
        // the middle. With hl = 50, the larger box runs from 50 to 33.5 at one end and from -50 to
        // -33.5 at the other.
        const float line = end * hl;
        paint.Box(-20.16f, line, 20.16f, line - end * 16.5f);  // penalty area
        paint.Box(-9.16f, line, 9.16f, line - end * 5.5f);     // goal area
        paint.Arc(0, line - end * 11.0f, 9.15f, end > 0 ? 3.1416f + 0.927f : 0.927f, end > 0 ? 6.2832f - 0.927f : 3.1416f - 0.927f);
    }
    out.pitch = GameObject::Create("Pitch", &parent);

    // Goals: posts and crossbar on the goal line, a net behind, all solid.
    CollisionMesh frames;
    const Vec4 white{0.95f, 0.95f, 0.95f, 1.0f}, net{0.8f, 0.82f, 0.84f, 1.0f};
    for (const BoxData& goal : pitch.goals) {
        const Quat turn = AngleAxis(goal.yaw, kUp);
        // The goal line is the side of the box nearer the pitch's centre.
        const Vec3 toCentre = pitch.center.position - goal.center;
        // The goal's yaw may point into the pitch or away from it, so the sign of the dot product
        // decides which z side of the box carries the posts.
        const float towards = glm::dot(turn * kForward, toCentre) > 0.0f ? 1.0f : -1.0f;
        const Vec3 h = goal.size * 0.5f;
        // Takes a position relative to the centre of the goal's box, in the goal's turned frame.
        // The same centre, size and yaw feed the drawn box and the collision triangles, so a
        // change here affects both.
        auto part = [&](const Vec3& local, const Vec3& size, const Vec4& colour) {
            const Vec3 centre = goal.center + turn * local;
            look.Add(kPaint, MeshBuilder::Box(size), glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(turn), colour);
            AddBoxTriangles(frames, centre, size, goal.yaw);
        };
        // The two are opposite faces of the box: the posts and crossbar stand at line, the rear
        // net at back.
        const float line = towards * h.z, back = -towards * h.z;
        // A local y of zero is the middle of the goal's height, so a post of full height reaches
        // from the bottom of the box to its top.
        for (const float side : {-1.0f, 1.0f}) part({side * h.x, 0.0f, line}, {0.12f, goal.size.y, 0.12f}, white);
        // Longer by one post thickness, so that it ends flush with the outer sides of the posts,
        // whose centres lie on the box's sides.
        part({0.0f, h.y, line}, {goal.size.x + 0.12f, 0.12f, 0.12f}, white);
        // The net is made of solid panels 4 cm thick, at the back and the two sides; the top stays
        // open.
        part({0.0f, 0.0f, back}, {goal.size.x, goal.size.y, 0.04f}, net);
        for (const float side : {-1.0f, 1.0f}) part({side * h.x, 0.0f, 0.0f}, {0.04f, goal.size.y, goal.size.z}, net);
    }
    look.AttachRenderer(*out.pitch, {materials.ground, materials.painted}, true);
    // Without goals there are no triangles, and no collider is added.
    if (!frames.indices.empty()) {
        auto* collider = out.pitch->AddComponent<MeshCollider>();
        collider->SetMaterial(materials.hard);
        // The triangles are moved out here, so frames must not be used after this.
        collider->SetMesh(std::make_shared<const CollisionMesh>(std::move(frames)));
    }

    out.goal = GameObject::Create("GoalCollider", &parent);
    // The trigger comes from its own data, not from the goal boxes, so moving a goal does not move
    // the place where scoring is detected.
    out.goal->transform().SetLocalPosition(pitch.goalTrigger.center);
    out.goal->transform().SetLocalRotation(AngleAxis(pitch.goalTrigger.yaw, kUp));
    auto* trigger = out.goal->AddComponent<BoxCollider>();
    trigger->SetSize(pitch.goalTrigger.size);
    trigger->SetIsTrigger(true);

    out.ball = GameObject::Create("Ball", &parent);
    // Lifted by its radius so that the ball's underside, not its centre, is at the given point.
    out.ball->transform().SetLocalPosition(pitch.ball + Vec3(0, kBallRadius, 0));
    auto ballMaterial = std::make_shared<Material>("Lit");
    ballMaterial->SetColor({0.96f, 0.96f, 0.96f, 1.0f});
    ballMaterial->SetFloat("_Glossiness", 0.5f);
    out.ball->AddComponent<MeshRenderer>(Mesh::Sphere(kBallRadius, 16, 12), ballMaterial);
    auto* sphere = out.ball->AddComponent<SphereCollider>();
    // Shares the constant with the drawn sphere, so the ball touches things where it appears to.
    sphere->SetRadius(kBallRadius);
    auto bouncy = std::make_shared<PhysicsMaterial>();
    bouncy->name = "Ball";
    bouncy->friction = 0.5f;
    bouncy->bounciness = 0.6f;
    sphere->SetMaterial(std::move(bouncy));
    auto* body = out.ball->AddComponent<RigidBody>();
    body->SetMass(kBallMass);
    body->SetDrag(0.3f);
    body->SetAngularDrag(0.5f);
    out.ball->AddComponent<BallControl>();
    return out;
}
