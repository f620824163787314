#pragma once

namespace engine {
class GameObject;
}
class CarAndUpgrades;

// Gives the player car rig its appearance applier: adds CarAndUpgrades to the rig's root, with the
// palette, camber presets and shared materials of "CarParts/Appearance", the underglow variants
// ("Neon/<n>") under the rig's "NeonMount" and the number plate ("CarParts/Plate") under its
// "PlateMount", and wires the rig's parts by their names: "BodyMount", the wheel colliders
// "WheelFL", "WheelFR", "WheelRL", "WheelRR" and "SpoilerMount/SpoilerSpawnPosition". A part the
// rig lacks is logged and left unset. Damaged content throws an AssetError.
CarAndUpgrades* AttachCarAndUpgrades(engine::GameObject& rig);
