#pragma once
#include "game/world/CityData.h"

#include "engine/nav/NavMesh.h"

#include <memory>
#include <string>

// What city.json says it is, and the version this game reads; citygen writes the same.
inline constexpr const char* kCityFormat = "citydrive city";
inline constexpr int kCityFormatVersion = 1;

// city.json, version 1 (written by tools/citygen; every member is required unless noted):
//   format "citydrive city", version 1, bounds {min, max}, map {image, pixelsPerMetre, corner, size},
//   navMesh (file name beside city.json), garage {point, trigger},
//   spawnPoints [pose], destinations [named pose], missionSites [named pose],
//   junctions [{name, position, connectPoints [{road, end: "first"|"last"}]}],
//   roads [{name, kind: "lane"|"street"|"avenue"|"highway", width,
//           first {junction, twoLineWay, moreDistanceToCenter} (missing: a broken road),
//           last {junction} (missing: a dead end), waypoints [[x, y, z]]}],
//   sea {level, shore [[x, z]]}, parks [{name, area [[x, z]]}],
//   pitch {center pose, size [width, length], goals [box], goalTrigger box, ball [x, y, z]},
//   railway {width, track [[x, y, z]], crossings [pose], trainWay [box]},
//   bridges [{name, road, deck [box], pillars [box], ramps [box]}],
//   sidewalks [{name, road, width, path [[x, y, z]], points [pose]}],
//   buildings [{center [x, z], size [x, z], yaw, height, style, variant}],
//   props [{kind, position, yaw, breakable}], trees [{position, height}].
// A pose is {position [x, y, z], yaw}; a named pose adds a name; a box is {center, size, yaw}.
// Metres and degrees, as in CityData.h.

// Reads a city file (assets/city/city.json): checks every field's presence and type and then the
// road network (RoadNetworkValidator). On failure returns false and `error` holds one line naming
// the file and the place, e.g. `city.json: roads[3].width: expected a number`.
bool LoadCity(const std::string& path, CityData& city, std::string& error);

// The same from text already in memory; `fileName` is used in the error.
bool ParseCity(const std::string& text, const std::string& fileName, CityData& city, std::string& error);

// The city's navigation mesh (city.navMesh, beside the city file); null with `error` set when it
// cannot be read.
std::unique_ptr<engine::NavMesh> LoadCityNavMesh(const std::string& cityFile, const CityData& city, std::string& error);
