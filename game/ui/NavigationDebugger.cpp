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
    gameObject().SetActive(true);
    MissionTarget = &Target;
    ShowArrow(true);
    // Every copy of the routine would compute the same route: one runs, from a fresh start.
    StopRoutine(routine_);
    routine_ = StartRoutine(NavigationUpdate());
}

void NavigationDebugger::NavigationClose() {
    if (!gameObject().ActiveSelf()) return;
    gameObject().SetActive(false); // ends the routine
    for (auto& line : LineMeshNavigator)
        if (line) line->SetEnabled(false);
    ShowArrow(false);
}

engine::Routine NavigationDebugger::NavigationUpdate() {
    while (true) {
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
    if (mesh->CalculatePath(from, to, corners_) == engine::NavPathStatus::None) return;
    street_.clear();
    map_.clear();
    for (const engine::Vec3& c : corners_) {
        street_.push_back(engine::WorldOrigin::FromCity(c) + engine::Vec3(0.0f, LineHeight, 0.0f));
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

void NavigationDebugger::LateUpdate() {
    GameControl* control = GameControl::instance.get();
    engine::GameObject* arrow = Arrow();
    if (!control || control->OnRace || !arrow || !arrow->ActiveSelf() || !MissionTarget) return;
    const engine::Vec3 target = MissionTarget->transform().Position();
    ArrowTarget = engine::Vec3(target.x, arrow->transform().Position().y, target.z);
    arrow->transform().LookAt(ArrowTarget);
}
