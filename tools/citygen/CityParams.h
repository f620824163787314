#pragma once
#include "engine/nav/NavMeshBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

// One mission point of the plan, in the order of the mission list (the progression). Which
// values a point needs depends on its mode (MissionModes.h); the others stay 0.
struct MissionPointParams {
    int mode = 0;        // RacePoint::Mode
    float length = 0.0f;  // metres of route (a circuit's lap may come out shorter or longer)
    float spacing = 0.0f; // metres between checkpoints
    float pace = 0.0f;    // km/h: the average speed the time target asks for
    float target = 0.0f;  // the mode's own target (drift score, near misses, ...)
    int reward = 0;       // coins near the garage; farther out pays more
};

struct MissionParams {
    int firstRaceId = 101;
    std::string modeSprite = "UI/Modes/Mode"; // + the mode's name: the mode icon
    int racers = 3;                           // rival racers on street and lap races
    float farReward = 2.0f;                   // reward factor at the point farthest from the garage
    std::vector<MissionPointParams> points;
};

// The generator's knobs (assets/city/params.json). The town's plan is fixed in CityLayout; these
// values vary its details.
struct CityParams {
    std::uint32_t seed = 1;
    float gridJitter = 18.0f;           // metres each grid junction may move
    float sidewalkWidth = 3.0f;         // metres
    int sidewalkPoints = 12;            // pedestrian start points per sidewalk, at least the pool
    float streetTreeSpacing = 22.0f;    // metres between trees along avenues
    float forestTreesPerHectare = 30.0f; // outside the ring road
    float mapPixelsPerMetre = 1.0f;
    engine::NavMeshBuildSettings navMesh;
    MissionParams missions;
};

// Reads and checks a parameter file; on failure `error` names the file and the field.
bool ReadCityParams(const std::string& path, CityParams& params, std::string& error);

// The parameters as citygen writes them beside the city.
std::string CityParamsJson(const CityParams& params);
