#include "game/missions/GameControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/ui/GameUiController.h"

engine::Ref<GameControl> GameControl::instance;

void GameControl::Awake() { engine::RegisterSingleInstance(instance, this); }

void GameControl::SpawnPlayer(engine::Transform& PlayerSpawnPos) {
    auto* body = GetComponent<engine::RigidBody>();
    if (body) body->SetIsKinematic(true);
    transform().SetPosition(PlayerSpawnPos.Position() + engine::Vec3(0.0f, 0.74f, 0.0f));
    transform().SetEulerAngles(PlayerSpawnPos.EulerAngles());
    if (body) body->SetIsKinematic(false);
    ReSpawn = true;
}

void GameControl::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Garage") && GameUiController::instance) GameUiController::instance->OpenGarage();
}
