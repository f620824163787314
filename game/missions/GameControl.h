#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The gameplay controller on the player's car root. So far it places the car at a spawn point and
// takes the car into the garage at the garage's entrance; the rest of its work arrives with the
// missions.
class GameControl : public engine::Component {
public:
    static engine::Ref<GameControl> instance;

    std::vector<engine::Ref<engine::GameObject>> PlayerSpawnPosList;
    bool ReSpawn = false;

    void Awake() override;
    // Puts the car at the point (raised 0.74 so the wheels land), turned as the point is.
    void SpawnPlayer(engine::Transform& PlayerSpawnPos);
    // The garage's entrance (a volume tagged "Garage") opens the garage view.
    void OnTriggerEnter(engine::Collider& other) override;
};
