#include "game/scene/CityScene.h"

#include "game/scene/CityBridges.h"
#include "game/scene/CityBuildings.h"
#include "game/scene/CityRoads.h"
#include "game/scene/CityTiles.h"
#include "game/scene/FreeFlyCamera.h"
#include "game/world/CityLoader.h"
#include "game/world/CityMap.h"
#include "game/world/RoadSurface.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr float kTileSize = 500.0f;

} // namespace

std::filesystem::path CityFile() { return AssetRegistry::Default().Root() / "city" / "city.json"; }

CityObjects BuildCity(const CityData& city) {
    CityObjects out;
    out.materials = CityMaterials::Create();
    out.root = GameObject::Create("City");
    Transform& root = out.root->transform();

    out.network = BuildRoadNetwork(city, &root);
    AddWaypointTriggers(out.network);

    const RoadSurface surface(city);
    CityTiles tiles(city.boundsMin, city.boundsMax, kTileSize);
    AddRoads(city, surface, tiles);
    AddSidewalks(city, tiles);
    AddBuildings(city, surface, tiles);
    out.tiles = GameObject::Create("Tiles", &root);
    tiles.Build(out.tiles->transform(), out.materials);

    out.land = AddLand(city, out.materials, root);
    out.props = AddProps(city, out.materials, root);
    out.railway = AddRailway(city, out.materials, root);
    out.bridges = AddBridges(city, out.materials, root);
    out.pitch = AddPitch(city, out.materials, root);
    out.markers = AddMarkers(city, root);
    return out;
}

bool AddCityToScene(Engine& engine, CityObjects* objects) {
    const std::string file = CityFile().string();
    CityData city;
    std::string error;
    if (!LoadCity(file, city, error)) {
        Log::Error("The city cannot be loaded: ", error);
        return false;
    }
    if (!engine.GetSystem<NavMeshSystem>()) {
        std::unique_ptr<NavMesh> mesh = LoadCityNavMesh(file, city, error);
        if (!mesh) {
            Log::Error("The city's navigation mesh cannot be loaded: ", error);
            return false;
        }
        engine.AddSystem(std::make_unique<NavMeshSystem>(std::move(mesh)));
    }
    if (!engine.GetSystem<PhysicsWorld>()) engine.AddSystem(std::make_unique<PhysicsWorld>());
    AssetRegistry::Default().NameTexture(kCityMapTexture, "city/" + city.map.image);
    CityObjects built = BuildCity(city);
    if (objects) *objects = std::move(built);
    return true;
}

void AddCityDaylight(Engine& engine) {
    if (Renderer* renderer = engine.GetSystem<Renderer>()) {
        RenderSettings& s = renderer->Settings();
        auto sky = std::make_shared<Material>("Sky");
        sky->SetColor("_TopColor", {0.24f, 0.45f, 0.8f, 1});
        sky->SetColor("_HorizonColor", {0.76f, 0.83f, 0.9f, 1});
        sky->SetColor("_GroundColor", {0.74f, 0.8f, 0.86f, 1}); // the haze, where the land ends
        s.skybox = sky;
        s.fog = true;
        s.fogColor = {0.74f, 0.8f, 0.86f, 1};
        s.fogStart = 300.0f;
        s.fogEnd = 3200.0f;
        s.ambientLight = {0.42f, 0.44f, 0.5f, 1};
        s.shadows = true;
        s.shadowDistance = 120.0f;
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({50.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.05f;
    light->shadows = true;
}

void BuildCityScene(Engine& engine) {
    CityObjects city;
    if (!AddCityToScene(engine, &city)) return;
    AddCityDaylight(engine);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->nearClip = 0.5f;
    camera->farClip = 3000.0f;
    cam->AddComponent<FreeFlyCamera>();
    // At eye height in the first spawn point's street, looking along it.
    const auto& spawns = city.markers.spawnPoints->transform().Children();
    if (!spawns.empty())
        cam->transform().SetPositionAndRotation(spawns.front()->Position() + Vec3(0, 1.6f, 0), spawns.front()->Rotation());
}
