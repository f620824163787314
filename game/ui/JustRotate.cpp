/*
 * Turns the object by speed times frame time, so 10 degrees per second gives 0.2 degrees in a 0.02
 * s frame.
 */
#include "game/ui/JustRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void JustRotate::Update() {
    if (canRotate) transform().Rotate(engine::kForward, speed * engine::Time::deltaTime(), engine::Space::Self);
}
