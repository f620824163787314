#pragma once
// The look of a car that is not the player's (traffic, rival racers, the companion, the police): a
// model with its CarInfo and drawn wheels at the model's wheel places.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}
class CarInfo;

// Instantiates the model ("Cars/24", "Traffic/3") under `mount`, placed and scaled by its CarInfo,
// its rigid parts merged (see MergeRigidParts) except the tail lights its CarInfo names and the
// parts named in `changed`, which the caller switches or recolours while the game runs.
// A model without a CarInfo is an AssetError naming `file`, the content that asked for it.
const CarInfo& PutCarModel(const std::string& model, engine::Transform& mount, std::string_view file,
                           const std::vector<std::string>& changed = {});

// Puts each mount (front-left, front-right, rear-left, rear-right) where the car's wheel hangs and
// the wheel model on it, the right-hand ones turned round, its parts merged.
void PutCarWheels(const CarInfo& info, const std::string& wheel, engine::Transform* const mounts[4]);
