#pragma once

namespace engine {
class GameObject;
}

// The player's car until the vehicle package brings its own rig: root "PlayerCar" (tag "Player")
// with a rigid body, the chassis collider "Chassis", the wheel colliders "WheelFL", "WheelFR",
// "WheelRL", "WheelRR" and their drawn wheels' mounts "MountFL" ... "MountRR", and the mounts
// "BodyMount", "NeonMount", "PlateMount" and "SpoilerMount/SpoilerSpawnPosition"; on the root the
// appearance applier and the gameplay controller.
engine::GameObject* BuildPlayerCar();
