#pragma once
#include "game/world/CityData.h"

class CityTiles;
class RoadSurface;

// Every building as walls, a roof (pitched on houses, flat with rooftop plant elsewhere), bands of
// windows on each storey, doors and shop fronts on the sides that face a street, merged into the
// tiles with a box collider each. A third of the windows, and the shop fronts, also have their
// panes in the lit-windows material, the ones that light up at night.
void AddBuildings(const CityData& city, const RoadSurface& surface, CityTiles& tiles);
