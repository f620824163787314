#pragma once
#include "engine/core/Component.h"

#include <string>

// A place on the phone's map the player can travel to: one of the city's map destinations, by
// name. Its button's "OpenNavigation" offers travel there.
class MapDestination : public engine::Component {
public:
    std::string Destination; // a marker's name under "Map Destinations"

    void OpenNavigation();

    CD_OPERATIONS(MapDestination, {"OpenNavigation", &MapDestination::OpenNavigation})
};
