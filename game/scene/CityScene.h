#pragma once
#include "game/scene/CityLand.h"
#include "game/scene/CityMarkers.h"
#include "game/scene/CityMaterials.h"
#include "game/scene/CityPitch.h"
#include "game/scene/CityProps.h"
#include "game/scene/CityRailway.h"
#include "game/world/CityData.h"
#include "game/world/RoadNetworkBuilder.h"

#include <filesystem>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}

// The city as scene objects, all under one root "City".
struct CityObjects {
    engine::GameObject* root = nullptr;
    RoadNetworkObjects network;   // "Roads" (waypoints with triggers tagged "Waypoint") and "Junctions"
    engine::GameObject* tiles = nullptr; // "Tiles": roads, sidewalks and buildings with their colliders
    CityLandObjects land;
    CityPropObjects props;
    CityRailwayObjects railway;
    std::vector<engine::GameObject*> bridges;
    engine::GameObject* boundary = nullptr; // "Boundary": the wall along the land edges
    CityPitchObjects pitch;
    CityMarkerObjects markers;
    CityMaterials materials;      // shared by the whole city; weather may change them (lit windows at night)
};

// The city the game plays in: city/city.json under the asset registry's root.
std::filesystem::path CityFile();

// Builds a loaded city into the scene being built. Needs a PhysicsWorld system in the engine.
CityObjects BuildCity(const CityData& city);

// Loads the city file and its navigation mesh and adds the city to the scene being built; the
// engine gets a PhysicsWorld, and a NavMeshSystem with the city's mesh, when it has none; the map
// picture is named kCityMapTexture (game/world/CityMap.h) in the default asset registry. False,
// with the error logged, when the city cannot be read (nothing is added then).
bool AddCityToScene(engine::Engine& engine, CityObjects* objects = nullptr);

// The "city" scene (content: assets/scenes/City.json, its sky and light, the tyres' grip on each
// of the city's grounds, the sun and the chase camera): the city, and the player's car at a
// random spawn point. Damaged content gives one error in the log and an empty scene.
void BuildCityScene(engine::Engine& engine);
// The "city-fly" scene: the same without the car, seen by a free-flying camera (FreeFlyCamera)
// standing in the street at a random spawn point.
void BuildCityFlyScene(engine::Engine& engine);
