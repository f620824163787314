/*
 * Fills out a row when the component wakes by cloning its first child, so content describes one
 * item only.
 */
#include "game/scene/Repeat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

void Repeat::Awake() {
    Transform& t = transform();
    if (t.ChildCount() == 0) {
        if (count > 1) Log::Warning("Repeat on '", gameObject().Name(), "': nothing to repeat");
        return;
    }
    GameObject& first = t.GetChild(0)->gameObject();
    const Vec3 origin = first.transform().LocalPosition();
    for (int i = 1; i < count; ++i) {
        GameObject* copy = Instantiate(first, &t);
        // With count 3 and step (2, 0, 0) the copies sit 2 and 4 past the first.
        copy->transform().SetLocalPosition(origin + step * static_cast<float>(i));
    }
}
