/*
 * Turns loaded city data into scene objects and builds the two scenes that show them. Both scene
 * entry points run one builder with a different view: it loads the scene's content file, adds the
 * city and the systems it lacks, reads the environment and objects, then puts a car or a flying
 * camera at a random spawn point. Objects are listed as they are made, so that an AssetError on
 * the way lets the entry point destroy those listed so far.
 */
#include "game/scene/CityScene.h"

#include "game/scene/CityBoundary.h"
#include "game/scene/CityBridges.h"
#include "game/scene/CityHills.h"
#include "game/scene/CityLife.h"
#include "game/scene/CityBuildings.h"
#include "game/scene/CityRoads.h"
#include "game/scene/CityTiles.h"
#include "game/scene/FreeFlyCamera.h"
#include "game/scene/SceneComponentTypes.h"
#include "game/scene/SceneContent.h"
#include "game/world/CityLoader.h"
#include "game/world/CityMap.h"
#include "game/world/RoadSurface.h"
#include "game/world/WeatherSystem.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/ChaseCamera.h"

#include <string>
#include <vector>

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

    // Roads, sidewalks and buildings all have to be in the tiles before tiles.Build below, because
    // Build empties each tile once it has made its colliders and block meshes.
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
    out.boundary = AddBoundary(city, out.materials, root);
    AddHills(city, out.materials, root);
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
    // A system that is already there is kept along with its mesh, and the navigation mesh file is
    // then not read at all.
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
    // Callers that pass no objects still get the city in the scene, but the handles to its parts
    // are dropped here.
    if (objects) *objects = std::move(built);
    return true;
}

namespace {

constexpr const char* kSceneFile = "scenes/City.json";

enum class CityView { Driving, Flying };

void Build(Engine& engine, CityView view, std::vector<Ref<GameObject>>& made) {
    const Json* json = AssetRegistry::Default().LoadJson(kSceneFile);
    if (!json) throw AssetError(std::string(kSceneFile) + ": missing");
    CityObjects city;
    // The cause is already logged by then, so this ends without throwing and leaves the made list
    // empty.
    if (!AddCityToScene(engine, &city)) return;
    made.emplace_back(city.root);
    FieldReader r(*json, std::string(kSceneFile) + ": ");
    ReadEnvironment(r, engine);
    // Needs the city first: the friction values go onto the surfaces of the materials that
    // BuildCity has just created.
    ReadGroundFriction(r, city.materials.Surfaces());
    ReadObjects(r, kSceneFile, made);
    std::vector<std::string> pedestrians;
    r.Read("pedestrians", pedestrians);
    r.Finish();

    // The player starts at a random spawn point.
    const auto& spawns = city.markers.spawnPoints->transform().Children();
    // Without spawn points the city and the file's objects stay, but there are no pedestrians, no
    // car and no flying camera.
    if (spawns.empty()) return;
    const Transform& spawn = *spawns[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spawns.size())))];
    made.emplace_back(AddPedestrianPool(pedestrians, *city.markers.sidewalks, spawn.Position()));
    if (view == CityView::Driving) {
        GameObject* car = AddPlayer(engine, spawn.Position(), spawn.EulerAngles().y, made);
        if (WeatherSystem* weather = WeatherSystem::instance.get()) ConnectWeather(*weather, *car, city.materials);
        return;
    }
    // By its tag: while the scene is built no camera is enabled yet, so Camera::Main() knows none.
    GameObject* eye = engine.FindWithTag("MainCamera");
    if (!eye) return;
    // Two components would otherwise move the same transform each frame, the chase camera undoing
    // what the free flight did.
    if (auto* chase = eye->GetComponent<ChaseCamera>()) chase->SetEnabled(false);
    eye->AddComponent<FreeFlyCamera>();
    // The camera stands 1.6 above the spawn point. FreeFlyCamera::Start takes its yaw and pitch
    // from the rotation set here.
    eye->transform().SetPositionAndRotation(spawn.Position() + Vec3(0, 1.6f, 0), spawn.Rotation());
}

void BuildCity(Engine& engine, CityView view) {
    // Component types are registered before Build, which reads the content file's objects.
    RegisterSceneComponentTypes();
    std::vector<Ref<GameObject>> made;
    try {
        Build(engine, view, made);
    } catch (const AssetError& e) {
        Log::Error("The city scene cannot be built: ", e.what());
        for (auto& o : made)
            if (o) Destroy(o.get());
    }
}

} // namespace

void BuildCityScene(Engine& engine) { BuildCity(engine, CityView::Driving); }

void BuildCityFlyScene(Engine& engine) { BuildCity(engine, CityView::Flying); }
