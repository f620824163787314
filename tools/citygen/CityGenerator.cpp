/*
 * Runs the generation steps in order and packs the results as files in memory. CityLayout supplies
 * roads and fixed places, the placers fill the free ground while sharing one Obstacles map, and
 * the finished city is written as JSON. That JSON is parsed again, and the navigation mesh, the
 * map and the missions come from the parsed copy, so they match what the game loads. A failing
 * step ends the run before the output list is touched.
 */
#include "tools/citygen/CityGenerator.h"

#include "game/world/CityLoader.h"
#include "game/world/RoadNetworkValidator.h"
#include "game/world/RoadSurface.h"
#include "tools/citygen/BuildingPlacer.h"
#include "tools/citygen/CityLayout.h"
#include "tools/citygen/CityWriter.h"
#include "tools/citygen/MapPainter.h"
#include "tools/citygen/MissionPlanner.h"
#include "tools/citygen/MissionTree.h"
#include "tools/citygen/Obstacles.h"
#include "tools/citygen/SidewalkBuilder.h"
#include "tools/citygen/SitePicker.h"
#include "tools/citygen/StreetFurniture.h"
#include "tools/citygen/TreePlanter.h"

#include "engine/nav/NavMeshBuilder.h"

namespace {

constexpr float kHalfSize = 1000.0f; // the city spans 2 km x 2 km around the origin

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// What buildings and trees must keep clear of before any is placed.
void MarkGround(Obstacles& obstacles, const CityData& city, const RoadSurface& surface, const CityLayout& layout) {
    // Outlines are flattened to x and z, since obstacles are tested on the ground plane.
    for (const RoadSurface::Patch& patch : surface.Patches()) {
        Line2 outline;
        for (const glm::vec3& p : patch.outline) outline.push_back({p.x, p.z});
        obstacles.AddConvex(outline);
    }
    // Writing i + 1 < size() keeps an empty path from underflowing the unsigned size.
    for (const SidewalkData& walk : city.sidewalks)
        for (std::size_t i = 0; i + 1 < walk.path.size(); ++i)
            obstacles.AddCapsule({walk.path[i].x, walk.path[i].z}, {walk.path[i + 1].x, walk.path[i + 1].z}, walk.width * 0.5f);
    // Highways get a further 5 m on both sides of the carriageway, which keeps the verge free.
    for (const RoadData& road : city.roads)
        if (road.kind == RoadKind::Highway)
            for (std::size_t i = 0; i + 1 < road.waypoints.size(); ++i)
                obstacles.AddCapsule({road.waypoints[i].x, road.waypoints[i].z},
                                     {road.waypoints[i + 1].x, road.waypoints[i + 1].z}, road.width * 0.5f + 5.0f);
    obstacles.AddArea(city.sea.shore, 3.0f);
    const auto& track = city.railway.track;
    for (std::size_t i = 0; i + 1 < track.size(); ++i)
        obstacles.AddCapsule({track[i].x, track[i].z}, {track[i + 1].x, track[i + 1].z}, city.railway.width * 0.5f + 3.0f);
    // These lots also protect the station and the garage, which the layout puts into
    // city.buildings itself; PlaceBuildings looks at the obstacles and not at that list.
    for (const Line2& lot : layout.Reserved()) obstacles.AddConvex(lot);
    // Adding 4 m to the full size leaves 2 m clear on either side of the wall.
    for (const BoxData& wall : city.boundary.walls)
        obstacles.AddConvex(RectangleCorners({wall.center.x, wall.center.z}, glm::vec2(wall.size.x, wall.size.z) + 4.0f, wall.yaw));
}

} // namespace

bool GenerateCity(const CityParams& params, std::vector<GeneratedFile>& files, std::string& error) {
    CityData city;
    city.version = kCityFormatVersion;
    city.boundsMin = glm::vec2(-kHalfSize);
    city.boundsMax = glm::vec2(kHalfSize);
    // Copies the bounds, so they must be set first; the image then covers exactly the city's
    // square.
    city.map = {"map.png", params.mapPixelsPerMetre, city.boundsMin, city.boundsMax - city.boundsMin};
    city.navMesh = "navmesh.bin";

    CityLayout layout(params);
    // Fills the reserved lots, the ring loop and the named places read further down, so it has to
    // run before them.
    layout.Build(city);
    // Checked before anything is built on the roads. Just the first problem is reported.
    const std::vector<std::string> problems = ValidateRoadNetwork(city);
    if (!problems.empty()) {
        error = "the generated road network is broken: " + problems.front();
        return false;
    }
    {
        const RoadSurface surface(city);
        // Must precede MarkGround, which reads the sidewalks to block them.
        BuildSidewalks(city, surface, params);
        Obstacles obstacles(city.boundsMin - 50.0f, city.boundsMax + 50.0f);
        MarkGround(obstacles, city, surface, layout);
        // Park trees go in before the park areas are blocked; the other way round, their own
        // ground would already count as taken.
        PlantParkTrees(city, obstacles, params);
        for (const ParkData& park : city.parks) obstacles.AddArea(park.area, 1.0f);
        // Buildings get first choice of the free ground; furniture, yard trees and woods follow
        // and have to fit around them.
        PlaceBuildings(city, obstacles, layout.RingLoop(), params);
        PlaceStreetFurniture(city, surface, obstacles, params);
        PlantYardsAndWoods(city, obstacles, layout.RingLoop(), params);
        PickSites(city, layout.Places(), static_cast<int>(params.missions.points.size()));
    }

    // Everything below is derived from the city exactly as the game will read it back.
    const std::string json = CityJson(city);
    CityData loaded;
    if (!ParseCity(json, "city.json", loaded, error)) {
        error = "the generated city does not read back: " + error;
        return false;
    }
    // A new surface from the parsed city; the one in the block above belonged to the generated
    // city and is gone.
    const RoadSurface surface(loaded);
    std::vector<float> vertices;
    std::vector<int> indices;
    surface.AppendTriangles(vertices, indices);
    std::vector<std::uint8_t> navMesh;
    if (!engine::BuildNavMeshFile(vertices, indices, params.navMesh, navMesh, error)) return false;
    std::vector<std::uint8_t> map;
    if (!PaintMap(loaded, surface, map, error)) return false;
    std::vector<PlannedMission> missions;
    if (!PlanMissions(loaded, params.missions, params.seed, missions, error)) {
        error = "the mission points cannot be placed: " + error;
        return false;
    }

    // Reached once nothing can fail any more, so a caller's earlier list survives an error. The
    // order of the entries is promised in the header.
    files.clear();
    files.push_back({"city.json", Bytes(json)});
    // This name and the map's come from the city data, so the files are called what city.json
    // refers to.
    files.push_back({loaded.navMesh, std::move(navMesh)});
    files.push_back({loaded.map.image, std::move(map)});
    files.push_back({"missions.json", Bytes(MissionTreeJson(missions, params.missions))});
    files.push_back({"params.json", Bytes(CityParamsJson(params))});
    return true;
}
