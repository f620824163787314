#pragma once
#include "engine/nav/NavMeshBuilder.h"

#include <cstdint>
#include <string>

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
};

// Reads and checks a parameter file; on failure `error` names the file and the field.
bool ReadCityParams(const std::string& path, CityParams& params, std::string& error);

// The parameters as citygen writes them beside the city.
std::string CityParamsJson(const CityParams& params);
