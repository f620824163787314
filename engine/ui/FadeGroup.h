#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and switches a whole branch of the UI: alpha multiplies down the tree (a group inside a
// group at 0.5 and 0.5 draws at 0.25); interactable false makes every control below it
// non-interactable; blocksTouches false lets touches pass through everything below it.
class FadeGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksTouches = true;

    // Whether the enabled groups on the object and above it let it be used / catch touches.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsTouches(const GameObject& object);
};

} // namespace engine
