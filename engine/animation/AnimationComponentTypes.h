#pragma once

namespace engine {

// "Animator": {"controller": "Animations/Pedestrian"} plays the controller described by that
// resource (see AnimatorController.h); each resource is read once and shared.
void RegisterAnimationComponentTypes();

} // namespace engine
