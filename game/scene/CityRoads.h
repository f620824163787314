#pragma once
#include "game/world/CityData.h"

class CityTiles;
class RoadSurface;

// The asphalt of every road and junction with its markings (lane lines, centre lines, edge
// lines, zebra crossings and stop lines at junctions where three or more roads meet), and the
// raised sidewalks with their kerbs; their colliders go to the tiles as well.
void AddRoads(const CityData& city, const RoadSurface& surface, CityTiles& tiles);
void AddSidewalks(const CityData& city, CityTiles& tiles);
