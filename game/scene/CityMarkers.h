#pragma once
#include "game/world/CityData.h"
#include "game/world/RoadNetworkBuilder.h"

namespace engine {
class GameObject;
class Transform;
}

// The city's points and zones the game's rules look for.
struct CityMarkerObjects {
    engine::GameObject* sidewalks = nullptr;      // "Sidewalks": one child per sidewalk, tagged "Sidewalk",
                                                  // whose children are its pedestrians' start points
    engine::GameObject* garagePoint = nullptr;    // "GaragePoint": in front of the garage door, facing it
    engine::GameObject* garageEntrance = nullptr; // trigger tagged "Garage"
    engine::GameObject* spawnPoints = nullptr;    // "Player Spawn Points": one child per spawn point
    engine::GameObject* destinations = nullptr;   // "Map Destinations": one child per destination, by name
    engine::GameObject* missionSites = nullptr;   // "Mission Sites": where mission points stand, by name
};

// Gives every waypoint of the road network its trigger (tagged "Waypoint" already).
void AddWaypointTriggers(const RoadNetworkObjects& network);

// Sidewalks with their zones: a sidewalk's trigger boxes cover the strip and the half of the road
// beside it, so a car driving along the road enters the zone.
CityMarkerObjects AddMarkers(const CityData& city, engine::Transform& parent);
