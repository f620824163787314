#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The pedestrian pool and the sidewalk it walks on. Entering a sidewalk's zone (GameControl)
// moves the whole pool there, pedestrian i to the sidewalk's child point i; their walks go on as
// they were. One instance, registered as PedestrianSidewalkControl::instance.
class PedestrianSidewalkControl : public engine::Component {
public:
    static engine::Ref<PedestrianSidewalkControl> instance;

    engine::Ref<engine::GameObject> ActiveSidewalk; // the starting sidewalk in the scene
    std::vector<engine::Ref<engine::GameObject>> Pedestrians; // each with a PedestrianControl

    void Awake() override;
    // Moves the pool to the scene's starting sidewalk.
    void Start() override;

    // A sidewalk with fewer points than pedestrians takes as many as it has points; the rest
    // stay where they are.
    void SidewalkSet(engine::Transform& NewSidewalk);
    // Pedestrians in the pool that are switched on.
    int ActiveCount() const;
};
