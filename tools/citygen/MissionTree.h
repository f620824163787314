#pragma once
#include "tools/citygen/CityParams.h"
#include "tools/citygen/MissionPlanner.h"

#include <string>
#include <vector>

// The planned mission points as the object tree the main scene loads (missions.json): the
// container "RacePointParent" with one branch per point, holding the point (its trigger volume,
// its marker as first child and its new-mission badge), its checkpoint gates under one hidden
// parent, and its start slots.
std::string MissionTreeJson(const std::vector<PlannedMission>& missions, const MissionParams& params);
