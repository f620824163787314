/*
 * Keeps a driving route drawn while navigation is open. NavigationOpen stores the target and
 * starts a routine that calls Route repeatedly; Route asks the mesh for corners, lets FollowRoad
 * fill in the street between them, and hands the points to the line renderers. LateUpdate aims the
 * arrow on its own, each frame. The point buffers are shared by Route and FollowRoad, so the
 * street points must be appended in travel order.
 */
#include "game/ui/NavigationDebugger.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UiLine.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"

engine::Ref<NavigationDebugger> NavigationDebugger::instance;

namespace {

engine::GameObject* Arrow() {
    GameControl* control = GameControl::instance.get();
    return control ? control->ArrowNavigator.get() : nullptr;
}

void ShowArrow(bool shown) {
    if (engine::GameObject* arrow = Arrow()) arrow->SetActive(shown);
}

} // namespace

void NavigationDebugger::Awake() { engine::RegisterSingleInstance(instance, this); }

void NavigationDebugger::Start() { NavigationClose(); }

void NavigationDebugger::NavigationOpen(engine::GameObject& Target) {
    // The object is activated before the routine starts, because deactivating it is what ends the
    // routine.
    gameObject().SetActive(true);
    MissionTarget = &Target;
    ShowArrow(true);
    // Every copy of the routine would compute the same route: one runs, from a fresh start.
    StopRoutine(routine_);
    routine_ = StartRoutine(NavigationUpdate());
}

void NavigationDebugger::NavigationClose() {
    // An object that is already inactive returns here, leaving the map lines and the arrow as they
    // are.
    if (!gameObject().ActiveSelf()) return;
    gameObject().SetActive(false); // ends the routine
    for (auto& line : LineMeshNavigator)
        if (line) line->SetEnabled(false);
    ShowArrow(false);
}

engine::Routine NavigationDebugger::NavigationUpdate() {
    while (true) {
        // The two waits add up to the 0.5 s cycle, with the route computed 0.1 s into each one.
        co_await FirstWait;
        Route();
        co_await SecoundWait;
    }
}

void NavigationDebugger::Route() {
    const engine::NavMesh* mesh = engine::NavMeshSystem::Current();
    GameUiController* ui = GameUiController::instance.get();
    if (!mesh || !ui || !ui->PlayerCar || !MissionTarget) return;
    // The mesh speaks city coordinates; the street line lives in the scene, the maps in city units.
    const engine::Vec3 from = engine::WorldOrigin::ToCity(ui->PlayerCar->transform().Position());
    const engine::Vec3 to = engine::WorldOrigin::ToCity(MissionTarget->transform().Position());
    // Returning before the buffers are cleared leaves the drawn lines alone. Any status other than
    // None is drawn.
    if (mesh->CalculatePath(from, to, corners_) == engine::NavPathStatus::None) return;
    street_.clear();
    map_.clear();
    const engine::Vec3 raise(0.0f, LineHeight, 0.0f);
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        const engine::Vec3& c = corners_[i];
        // The points between two corners go in before the second corner, or the band would double
        // back on itself. The map line is flat, so the corners alone are enough for it.
        if (i > 0) FollowRoad(*mesh, corners_[i - 1], c);
        street_.push_back(engine::WorldOrigin::FromCity(c) + raise);
        map_.emplace_back(c.x, c.z);
    }
    if (LineMesh) {
        LineMesh->SetPositions(street_);
        LineMesh->SetEnabled(true);
    }
    for (auto& line : LineMeshNavigator) {
        if (!line) continue;
        line->SetPoints(map_);
        line->SetEnabled(true);
    }
}

void NavigationDebugger::FollowRoad(const engine::NavMesh& mesh, const engine::Vec3& from, const engine::Vec3& to) {
    // A path's corners are only its turns: between them the road may rise onto the overpass and
    // fall again. The band follows it, a step at a time from the height last found.
    constexpr float kStep = 12.0f; // metres
    const engine::Vec2 flat(to.x - from.x, to.z - from.z);
    // The division is truncated: 50 m gives 4 steps and three points in between, 12.5 m apart.
    // Under 24 m there are 0 or 1 steps, so the loop is skipped and never divides by zero.
    const int steps = static_cast<int>(glm::length(flat) / kStep);
    float height = from.y;
    for (int k = 1; k < steps; ++k) {
        engine::Vec3 p = glm::mix(from, to, static_cast<float>(k) / static_cast<float>(steps));
        // Sampling from the last height found, rather than the straight line's, favours the level
        // the route is already on where roads cross above each other.
        p.y = height;
        engine::Vec3 onMesh;
        // A hit more than half a metre to the side belongs to another spot on the mesh, so its
        // height is ignored and the last one is kept.
        if (mesh.SamplePosition(p, onMesh) && glm::distance(engine::Vec2(onMesh.x, onMesh.z), engine::Vec2(p.x, p.z)) < 0.5f)
            height = onMesh.y;
        street_.push_back(engine::WorldOrigin::FromCity(engine::Vec3(p.x, height, p.z)) + engine::Vec3(0.0f, LineHeight, 0.0f));
    }
}

void NavigationDebugger::LateUpdate() {
    GameControl* control = GameControl::instance.get();
    engine::GameObject* arrow = Arrow();
    if (!control || control->OnRace || !arrow || !arrow->ActiveSelf() || !MissionTarget) return;
    const engine::Vec3 target = MissionTarget->transform().Position();
    // Taking the arrow's own height keeps it level however high or low the target lies.
    ArrowTarget = engine::Vec3(target.x, arrow->transform().Position().y, target.z);
    arrow->transform().LookAt(ArrowTarget);
}
