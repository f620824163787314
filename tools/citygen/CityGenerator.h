#pragma once
#include "tools/citygen/CityParams.h"

#include <cstdint>
#include <string>
#include <vector>

struct GeneratedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Generates the whole city from the parameters: city.json, navmesh.bin, map.png, missions.json
// (the mission points) and params.json (the parameters used), in that order. The same parameters always give the same bytes.
bool GenerateCity(const CityParams& params, std::vector<GeneratedFile>& files, std::string& error);
