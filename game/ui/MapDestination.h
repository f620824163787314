#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
}

// A place on the phone's map the player can travel to: a mission point's pin (Target), or one of
// the city's map destinations by name. Its button's "OpenNavigation" offers travel there.
class MapDestination : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target; // when set, the place itself
    std::string Destination;                // else a marker's name under "Map Destinations"

    void OpenNavigation();

    CD_OPERATIONS(MapDestination, {"OpenNavigation", &MapDestination::OpenNavigation})
};
