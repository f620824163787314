/*
 * Lays the railway as one merged mesh and builds the collider that blocks it. Each stretch between
 * two track points is walked in sleeper steps and split into runs on or off a level crossing,
 * since the two are laid differently. The train-way boxes are then used twice, as triangles of the
 * collision mesh and as the line along which fence posts and rails are drawn. The merged look ends
 * up on the track object and the collision mesh on the train-way object, so either can be switched
 * without the other.
 */
#include "game/scene/CityRailway.h"

#include "game/scene/CityMaterials.h"
#include "game/scene/MeshMerger.h"

#include "engine/assets/MeshBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"

#include <cmath>

using namespace engine;

namespace {

const Vec4 kBallast{0.5f, 0.47f, 0.43f, 1.0f};
const Vec4 kSleeper{0.58f, 0.56f, 0.53f, 1.0f};
const Vec4 kRail{0.5f, 0.5f, 0.52f, 1.0f};
const Vec4 kFence{0.42f, 0.5f, 0.44f, 1.0f};
constexpr float kTrackSpacing = 2.1f; // each track's centre from the line's centre
constexpr float kGauge = 1.435f;
constexpr float kCrossingReach = 13.0f; // along the line from a crossing's centre

// An upright box from a to b (horizontal), `width` across and `height` tall, its bottom at base.
Mat4 Beam(const Vec3& a, const Vec3& b, float base, float height, float width, Vec3& size) {
    // Heights of a and b are ignored; base is absolute. From (0, 0, 0) to (3, 0, 4) the box is 5
    // long, centred on x 1.5 and z 2, and turned atan2(3, 4), about 36.9 degrees, so its z axis
    // runs along the line.
    const Vec3 d = b - a;
    const float length = glm::length(Vec3(d.x, 0.0f, d.z));
    size = Vec3(width, height, length);
    const Vec3 mid = (a + b) * 0.5f;
    return glm::translate(Mat4(1.0f), Vec3(mid.x, base + height * 0.5f, mid.z)) *
           glm::mat4_cast(AngleAxis(std::atan2(d.x, d.z) * Mathf::Rad2Deg, kUp));
}

// Measured flat, ignoring height. With no crossings in the data it is false everywhere.
bool NearCrossing(const RailwayData& railway, const Vec3& p) {
    for (const Pose& c : railway.crossings)
        if (glm::length(Vec3(p.x - c.position.x, 0.0f, p.z - c.position.z)) < kCrossingReach) return true;
    return false;
}

} // namespace

CityRailwayObjects AddRailway(const CityData& city, const CityMaterials& materials, Transform& parent) {
    const RailwayData& railway = city.railway;
    MeshMerger look(1);
    CityRailwayObjects out;
    out.track = GameObject::Create("Railway", &parent);
    out.trainWay = GameObject::Create("TrainWayCollider", &parent);

    const auto& t = railway.track;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const Vec3 a = t[i], b = t[i + 1];
        const Vec3 d = b - a;
        const float length = glm::length(d);
        // Repeated track points would make the division below blow up.
        if (length < 0.01f) continue;
        const Vec3 forward = d / length, right(forward.z, 0.0f, -forward.x);
        const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
        // Sleepers every 0.65 m; the ballast and the rails in runs between level crossings, where
        // the rails lie flush with the road and nothing else is laid.
        const float step = 0.65f;
        float runStart = 0.0f;
        bool runCrossing = NearCrossing(railway, a);
        // Lays ballast and rails from runStart to runEnd in the style of runCrossing. It reads
        // both by reference, so it must be called before they are changed for the next run.
        auto closeRun = [&](float runEnd) {
            if (runEnd - runStart < 0.01f) return;
            const Vec3 p = a + forward * runStart, q = a + forward * runEnd;
            Vec3 size;
            if (!runCrossing) {
                // The ballast's top is at 0.02 m, below the sleepers' top at 0.1 m, where the
                // rails begin. On a crossing the rails reach just 0.04 m.
                const Mat4 m = Beam(p, q, -0.18f, 0.2f, railway.width, size);
                look.Add(0, MeshBuilder::Box(size), m, kBallast);
            }
            for (const float track : {-kTrackSpacing, kTrackSpacing})
                for (const float rail : {-kGauge * 0.5f, kGauge * 0.5f}) {
                    // Four rails, at -2.8175, -1.3825, 1.3825 and 2.8175 m from the line's centre.
                    const Vec3 off = right * (track + rail);
                    const Mat4 m = Beam(p + off, q + off, runCrossing ? 0.0f : 0.1f, runCrossing ? 0.04f : 0.14f, 0.08f, size);
                    look.Add(0, MeshBuilder::Box(size), m, kRail);
                }
        };
        // Starting half a step in keeps sleepers of adjoining stretches from landing on the shared
        // point. The crossing test is made at these positions, so a run can end up to one step
        // late.
        for (float s = step * 0.5f; s < length; s += step) {
            const Vec3 p = a + forward * s;
            const bool crossing = NearCrossing(railway, p);
            if (crossing != runCrossing) {
                closeRun(s);
                runStart = s;
                runCrossing = crossing;
            }
            if (crossing) continue;
            for (const float track : {-kTrackSpacing, kTrackSpacing})
                look.Add(0, MeshBuilder::Box({2.6f, 0.1f, 0.24f}),
                         glm::translate(Mat4(1.0f), p + right * track + Vec3(0, 0.05f, 0)) * glm::mat4_cast(AngleAxis(yaw, kUp)),
                         kSleeper);
        }
        // Lays the last run, which on a stretch without a change of style is the whole of it.
        closeRun(length);
    }

    // Fences along the train way: posts and three rails on each box of the collider.
    CollisionMesh blocking;
    for (const BoxData& box : railway.trainWay) {
        AddBoxTriangles(blocking, box.center, box.size, box.yaw);
        const Quat turn = AngleAxis(box.yaw, kUp);
        // The fence follows the longer horizontal side of the box, and z wins when both are equal.
        const bool alongZ = box.size.z >= box.size.x;
        const float length = alongZ ? box.size.z : box.size.x;
        const Vec3 axis = turn * (alongZ ? kForward : kRight);
        const Vec3 start = Vec3(box.center.x, 0.0f, box.center.z) - axis * (length * 0.5f);
        const Vec3 end = start + axis * length;
        const float top = box.center.y + box.size.y * 0.5f;
        // The 0.01 slack keeps the post at the far end when the length is a multiple of 3: 12 m
        // gives five posts. A 10 m box has its last post at 9 m.
        for (float s = 0.0f; s <= length + 0.01f; s += 3.0f) {
            const Vec3 p = start + axis * s;
            look.Add(0, MeshBuilder::Box({0.08f, top, 0.08f}), glm::translate(Mat4(1.0f), p + Vec3(0, top * 0.5f, 0)), kFence);
        }
        // The top rail hangs from the box's height, so it moves with the data while the lower two
        // stay put.
        for (const float h : {0.45f, 1.1f, top - 0.05f}) {
            Vec3 size;
            const Mat4 m = Beam(start, end, h - 0.03f, 0.06f, 0.04f, size);
            look.Add(0, MeshBuilder::Box(size), m, kFence);
        }
    }
    look.AttachRenderer(*out.track, {materials.painted}, true);
    // Without train-way boxes the object is still created and returned, but it has no collider.
    if (!blocking.indices.empty()) {
        auto* collider = out.trainWay->AddComponent<MeshCollider>();
        collider->SetMaterial(materials.hard);
        collider->SetMesh(std::make_shared<const CollisionMesh>(std::move(blocking)));
    }
    return out;
}
