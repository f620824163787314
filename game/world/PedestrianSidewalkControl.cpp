/*
 * Places a pool of pedestrians on a sidewalk's child points, pairing them by index. Start does so
 * for the scene's sidewalk, and SidewalkSet repeats it for a new one. Each move sets the position
 * and also the start point, whose facing steers PedestrianControl's walk.
 */
#include "game/world/PedestrianSidewalkControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "game/world/PedestrianControl.h"

engine::Ref<PedestrianSidewalkControl> PedestrianSidewalkControl::instance;

void PedestrianSidewalkControl::Awake() { engine::RegisterSingleInstance(instance, this); }

void PedestrianSidewalkControl::Start() {
    if (ActiveSidewalk) SidewalkSet(ActiveSidewalk->transform());
}

void PedestrianSidewalkControl::SidewalkSet(engine::Transform& NewSidewalk) {
    ActiveSidewalk = &NewSidewalk.gameObject();
    const int points = NewSidewalk.ChildCount();
    for (int i = 0; i < static_cast<int>(Pedestrians.size()) && i < points; ++i) {
        engine::GameObject* pedestrian = Pedestrians[static_cast<size_t>(i)].get();
        // An empty slot still uses up its point, so the later pairs do not shift.
        if (!pedestrian) continue;
        engine::Transform* point = NewSidewalk.GetChild(i);
        pedestrian->transform().SetLocalScale(engine::Vec3(1.0f));
        if (auto* control = pedestrian->GetComponent<PedestrianControl>()) control->PedestrianTarget = &point->gameObject();
        pedestrian->transform().SetPosition(point->Position());
    }
}

// A pedestrian that is on under a switched-off parent does not count.
int PedestrianSidewalkControl::ActiveCount() const {
    int count = 0;
    for (const auto& p : Pedestrians)
        if (p && p->ActiveInHierarchy()) ++count;
    return count;
}
