// The city scene on the shipped city: its systems, tagged objects, colliders and triggers, its wall,
// its sea, and the cameras that drive and fly in it.
#include "game/scene/CityScene.h"

#include "game/world/CityLoader.h"
#include "game/world/CityMap.h"
#include "game/world/RoadGeometry.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Random.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/FreeFlyCamera.h"
#include "game/scene/GameScenes.h"
#include "game/scene/CityTraffic.h"
#include "game/scene/UnderwaterView.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Remembers the tag and the name of everything its body enters.
struct TriggerLog : Component {
    std::vector<std::string> tags, names;
    void OnTriggerEnter(Collider& other) override {
        tags.push_back(other.gameObject().Tag());
        names.push_back(other.gameObject().Name());
    }
    bool Entered(const std::string& tagOrName) const {
        return std::find(tags.begin(), tags.end(), tagOrName) != tags.end() ||
               std::find(names.begin(), names.end(), tagOrName) != names.end();
    }
};

class CityScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AddCityToScene(engine, &city));
        std::string error;
        ASSERT_TRUE(LoadCity(CityFile().string(), data, error)) << error;
        engine.Frame(0.02f);
    }

    // A one-metre box body with its bottom at `bottom`.
    GameObject* DropBox(const Vec3& bottom) {
        GameObject* o = GameObject::Create("Test Box");
        o->transform().SetPosition(bottom + Vec3(0, 0.5f, 0));
        o->AddComponent<BoxCollider>();
        o->AddComponent<RigidBody>()->SetMass(50.0f);
        o->AddComponent<TriggerLog>();
        return o;
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) engine.Frame(0.02f);
    }

    Engine engine;
    CityObjects city;
    CityData data;
};

TEST_F(CityScene, BuildsItsSystemsAndTheObjectsTheGameLooksFor) {
    ASSERT_NE(engine.GetSystem<PhysicsWorld>(), nullptr);
    ASSERT_NE(NavMeshSystem::Current(), nullptr);
    EXPECT_GT(NavMeshSystem::Current()->TileCount(), 1);

    // Every waypoint is tagged and carries a trigger.
    const std::size_t waypoints = std::accumulate(data.roads.begin(), data.roads.end(), std::size_t{0},
                                                  [](std::size_t n, const RoadData& r) { return n + r.waypoints.size(); });
    const std::vector<GameObject*> tagged = engine.FindAllWithTag("Waypoint");
    EXPECT_EQ(tagged.size(), waypoints);
    for (GameObject* w : tagged) {
        auto* c = w->GetComponent<Collider>();
        ASSERT_NE(c, nullptr) << w->Name();
        EXPECT_TRUE(c->IsTrigger());
    }
    // Sidewalks: a zone of triggers and one point per pedestrian each.
    const std::vector<GameObject*> walks = engine.FindAllWithTag("Sidewalk");
    EXPECT_EQ(walks.size(), data.sidewalks.size());
    for (GameObject* w : walks) {
        EXPECT_FALSE(w->GetComponents<Collider>().empty()) << w->Name();
        for (Collider* c : w->GetComponents<Collider>()) EXPECT_TRUE(c->IsTrigger());
        EXPECT_GT(w->transform().ChildCount(), 0u) << w->Name();
    }
    for (const char* tag : {"Sea", "Garage"}) {
        GameObject* o = engine.FindWithTag(tag);
        ASSERT_NE(o, nullptr) << tag;
        ASSERT_FALSE(o->GetComponents<Collider>().empty()) << tag;
        for (Collider* c : o->GetComponents<Collider>()) EXPECT_TRUE(c->IsTrigger()) << tag;
    }
    for (const char* name : {"GoalCollider", "Ball", "GaragePoint", "TrainWayCollider", "Player Spawn Points", "Junctions"})
        EXPECT_NE(engine.Find(name), nullptr) << name;
    EXPECT_EQ(city.markers.spawnPoints->transform().ChildCount(), data.spawnPoints.size());
    EXPECT_EQ(city.network.junctions->transform().ChildCount(), data.junctions.size());
    // Every prop and tree has its renderer and collider; breakable props let a car through.
    EXPECT_EQ(city.props.breakable->transform().ChildCount() + city.props.fixed->transform().ChildCount(), data.props.size());
    for (Transform* prop : city.props.breakable->transform().Children()) {
        ASSERT_NE(prop->gameObject().GetComponent<MeshRenderer>(), nullptr);
        EXPECT_TRUE(prop->gameObject().GetComponent<Collider>()->IsTrigger());
    }
    EXPECT_EQ(city.props.trees->transform().ChildCount(), data.trees.size());

    const Texture* map = AssetRegistry::Default().LoadTexture(kCityMapTexture);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, static_cast<int>(data.map.size.x * data.map.pixelsPerMetre));
}

// Where a dropped box comes to rest: on the road, the raised overpass, a sidewalk, open ground,
// a roof, or the sea bed.
TEST_F(CityScene, ABoxDroppedOnTheCityRestsOnWhatIsThere) {
    const BuildingData& building = data.buildings.back();
    const RoadData* overpass = nullptr;
    for (const RoadData& r : data.roads)
        if (r.name == data.bridges.front().road) overpass = &r;
    ASSERT_NE(overpass, nullptr);
    const Vec3 top = *std::max_element(overpass->waypoints.begin(), overpass->waypoints.end(),
                                       [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
    const glm::vec2 sea = data.sea.shore.front() + glm::vec2(100.0f, 50.0f);
    struct Case {
        const char* what;
        Vec3 at;
        float restsAt;
    } cases[] = {
        {"spawn point on a road", data.spawnPoints.front().position, data.spawnPoints.front().position.y},
        {"top of the overpass", top, top.y},
        {"sidewalk", data.sidewalks.front().points.front().position, data.sidewalks.front().points.front().position.y},
        {"roof", {building.center.x, 0.0f, building.center.y}, building.height},
        {"sea bed", {sea.x, data.sea.level, sea.y}, data.sea.level - 4.0f},
    };
    std::vector<GameObject*> boxes;
    for (const Case& c : cases) boxes.push_back(DropBox(Vec3(c.at.x, c.restsAt + 1.5f, c.at.z)));
    Run(3.0f);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(boxes[i]->transform().Position().y - 0.5f, cases[i].restsAt, 0.1f);
        // Near where it fell: it may brush a tree or a kerb, but it does not slide off.
        EXPECT_NEAR(boxes[i]->transform().Position().x, cases[i].at.x, 0.75f);
        EXPECT_NEAR(boxes[i]->transform().Position().z, cases[i].at.z, 0.75f);
    }
}

TEST_F(CityScene, TriggersReportTheirTagsAndTheGoalItsName) {
    const Vec3 waypoint = data.roads.front().waypoints[1];
    const glm::vec2 sea = data.sea.shore.front() + glm::vec2(100.0f, 50.0f);
    struct Case {
        const char* tagOrName;
        Vec3 at;
    } cases[] = {
        {"Waypoint", waypoint + Vec3(0, 0.5f, 0)},
        {"Sidewalk", data.sidewalks.front().points.front().position + Vec3(0, 0.5f, 0)},
        {"Garage", data.garage.trigger.center},
        {"Sea", {sea.x, data.sea.level + 1.0f, sea.y}},
        {"GoalCollider", data.pitch.goalTrigger.center},
    };
    std::vector<TriggerLog*> logs;
    for (const Case& c : cases) logs.push_back(DropBox(c.at - Vec3(0, 0.5f, 0))->GetComponent<TriggerLog>());
    Run(1.0f);
    for (std::size_t i = 0; i < logs.size(); ++i) EXPECT_TRUE(logs[i]->Entered(cases[i].tagOrName)) << cases[i].tagOrName;
}

// The train way blocks the line except at the level crossing.
TEST_F(CityScene, TheTrainWayIsOpenOnlyAtTheCrossing) {
    auto* physics = engine.GetSystem<PhysicsWorld>();
    const Pose crossing = data.railway.crossings.front();
    const Vec3 across = RightOf(Vec3(0, 0, 1)); // the track runs along z here
    ASSERT_NEAR(crossing.yaw, 0.0f, 1e-3f);
    auto hitsFence = [&](const Vec3& from) {
        // From just beside the track bed (buildings stand close to the line) across it.
        const float reach = data.railway.width * 0.5f + 1.5f;
        auto hit = physics->Raycast(from - across * reach + Vec3(0, 1.0f, 0), across, 2.0f * reach);
        return hit && hit->collider->gameObject().Name() == "TrainWayCollider";
    };
    EXPECT_FALSE(hitsFence(crossing.position));
    EXPECT_TRUE(hitsFence(crossing.position + Vec3(0, 0, 40.0f)));
    EXPECT_TRUE(hitsFence(crossing.position - Vec3(0, 0, 40.0f)));
}

// The land edges are walled all along: looking out from inside anywhere on land, a wall stands
// before the edge of the city, and a box thrown at it stays in.
TEST_F(CityScene, AWallAlongTheLandEdgesKeepsEverythingIn) {
    auto* physics = engine.GetSystem<PhysicsWorld>();
    const float coast = data.sea.shore.back().y; // where the land begins on the west and east edges
    const float inside = 20.0f; // metres in from the edge; the wall stands 15 in
    struct Edge {
        const char* name;
        Vec3 out;       // towards the edge
        Vec3 origin;    // `inside` metres in from the edge, one metre up
        Vec3 along;
        float from, to; // along it, over land
    } edges[] = {
        {"west", -kRight, {data.boundsMin.x + inside, 1, 0}, kForward, coast + 5.0f, data.boundsMax.y - inside},
        {"east", kRight, {data.boundsMax.x - inside, 1, 0}, kForward, coast + 5.0f, data.boundsMax.y - inside},
        {"north", kForward, {0, 1, data.boundsMax.y - inside}, kRight, data.boundsMin.x + inside, data.boundsMax.x - inside},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        int open = 0;
        for (float s = e.from; s <= e.to; s += 25.0f) {
            auto hit = physics->Raycast(e.origin + e.along * s, e.out, inside + 100.0f, ~(LayerMask{1} << kSmallThingsLayer));
            if (!hit || hit->collider->transform().Parent() != &city.boundary->transform() || hit->distance > inside) ++open;
        }
        EXPECT_EQ(open, 0) << "places where nothing walls the city in";
    }

    GameObject* box = DropBox(Vec3(data.boundsMin.x + 30.0f, 0.0f, 0.0f));
    box->GetComponent<RigidBody>()->SetVelocity(-kRight * 40.0f);
    Run(3.0f);
    EXPECT_GT(box->transform().Position().x, data.boundsMin.x);
}

} // namespace

namespace {

// The "city" scene as the game starts it: the player's car at a spawn point, on the road.
class CityDriving : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        RegisterGameScenes(engine);
        engine.LoadSceneNow(GameSceneIndex("city"));
        engine.Frame(0.02f);
        std::string error;
        ASSERT_TRUE(LoadCity(CityFile().string(), data, error)) << error;
    }

    TestProfile profile;
    Engine engine;
    CityData data;
};

TEST_F(CityDriving, ThePlayersCarStartsAtASpawnPointAndDrivesDownTheRoadOnAsphalt) {
    GameObject* car = GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    const Vec3 start = WorldOrigin::ToCity(car->transform().Position());
    const auto spawn = std::min_element(data.spawnPoints.begin(), data.spawnPoints.end(), [&](const Pose& a, const Pose& b) {
        return glm::length(a.position - start) < glm::length(b.position - start);
    });
    EXPECT_LT(glm::length(Vec3(spawn->position.x - start.x, 0, spawn->position.z - start.z)), 0.5f);
    EXPECT_EQ(engine.FindObjectOfType<ChaseCamera>()->target.get(), vc);

    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    for (auto& w : vc->wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        ASSERT_NE(hit.collider, nullptr);
        ASSERT_NE(hit.collider->Material(), nullptr);
        EXPECT_EQ(hit.collider->Material()->name, "Asphalt");
    }
    const Vec3 rest = car->transform().Position();
    vc->playerControlled = false;
    vc->gasInput = 1.0f;
    vc->handbrakeInput = 0.0f; // held at a standstill by the car assistant
    for (int i = 0; i < 150; ++i) engine.Frame(0.02f);
    EXPECT_GT(vc->Speed(), 40.0f);
    const Vec3 travelled = car->transform().Position() - rest;
    EXPECT_GT(glm::dot(travelled, AngleAxis(spawn->yaw, kUp) * kForward), 20.0f) << "along the spawn point's heading";
    EXPECT_NEAR(car->transform().Position().y, rest.y, 0.5f) << "on the road, not through it";
}

// The chase camera keeps its distance behind trees and street props; a building pulls it in.
TEST_F(CityDriving, OnlyBuildingsPullTheChaseCameraIn) {
    GameObject* car = GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* camera = engine.FindObjectOfType<ChaseCamera>();
    auto* body = car->GetComponent<RigidBody>();
    body->SetIsKinematic(true);
    // Far enough from every building that only the thing itself stands behind the car.
    auto clearOfBuildings = [&](glm::vec2 p) {
        for (const BuildingData& b : data.buildings)
            if (glm::length(b.center - p) < glm::length(b.size) * 0.5f + 12.0f) return false;
        return true;
    };
    const TreeData* tree = nullptr;
    for (const TreeData& t : data.trees)
        if (!tree && clearOfBuildings({t.position.x, t.position.z})) tree = &t;
    const PropData* shelter = nullptr;
    for (const PropData& p : data.props)
        if (!shelter && p.kind == "bus_stop" && clearOfBuildings({p.pose.position.x, p.pose.position.z})) shelter = &p;
    ASSERT_TRUE(tree && shelter);
    const BuildingData& building = data.buildings.front();
    const Vec3 side = AngleAxis(building.yaw, kUp) * kRight;
    struct Case {
        const char* what;
        Vec3 behind;   // what stands behind the car
        Vec3 away;     // the car's heading, away from it
        float gap;     // metres from its centre to the car
        bool pulledIn;
    } cases[] = {
        {"tree", tree->position, kForward, 3.0f, false},
        {"bus stop", shelter->pose.position, kForward, 3.0f, false},
        {"building", Vec3(building.center.x, 0, building.center.y), side, building.size.x * 0.5f + 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 at = Vec3(c.behind.x, 0.0f, c.behind.z) + c.away * c.gap;
        car->transform().SetPositionAndRotation(WorldOrigin::FromCity(at), LookRotation(c.away, kUp));
        for (int i = 0; i < 3; ++i) engine.Frame(0.02f); // until the car is drawn there
        camera->Snap();
        engine.Frame(0.02f);
        const Vec3 offset = camera->transform().Position() - car->transform().Position();
        const float distance = glm::length(Vec3(offset.x, 0, offset.z));
        if (c.pulledIn) EXPECT_LT(distance, c.gap);
        else EXPECT_NEAR(distance, camera->distance, 0.5f);
    }

    // Other cars leave the camera where it is while they pass between it and the car; one queued up
    // where the camera would be (a tall van) pulls it in front, else the camera shows its insides.
    const Vec3 open = Vec3(tree->position.x, 0.0f, tree->position.z) + kForward * 3.0f;
    car->transform().SetPositionAndRotation(WorldOrigin::FromCity(open), LookRotation(kForward, kUp));
    GameObject* van = GameObject::Create("Van");
    van->SetLayer(kTrafficCarLayer);
    auto* box = van->AddComponent<BoxCollider>();
    struct Queued {
        const char* what;
        float behind, length; // metres from the car's centre to the van's, and the van's length
        bool pulledIn;
    };
    for (const Queued& q : {Queued{"between", 3.0f, 3.0f, false}, Queued{"at the camera", 6.4f, 5.5f, true}}) {
        SCOPED_TRACE(q.what);
        box->SetSize({2.2f, 2.8f, q.length});
        van->transform().SetPosition(car->transform().Position() + Vec3(0.0f, 1.4f, -q.behind));
        for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
        camera->Snap();
        engine.Frame(0.02f);
        const Vec3 offset = camera->transform().Position() - car->transform().Position();
        const float distance = glm::length(Vec3(offset.x, 0, offset.z));
        if (q.pulledIn) EXPECT_LT(distance, q.behind - q.length * 0.5f);
        else EXPECT_NEAR(distance, camera->distance, 0.5f);
    }
}

// "city-fly" starts in the street: the main camera stands at eye height over a spawn point, facing
// along it, and flies.
TEST(CityFlying, TheCameraStartsAtEyeHeightOverASpawnPointAndFlies) {
    TestProfile profile;
    Random::InitState(7);
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    RegisterGameScenes(engine);
    engine.LoadSceneNow(GameSceneIndex("city-fly"));
    engine.Frame(0.02f);
    CityData data;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), data, error)) << error;
    GameObject* eye = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_NE(eye->GetComponent<FreeFlyCamera>(), nullptr);
    const Vec3 at = WorldOrigin::ToCity(eye->transform().Position());
    const auto spawn = std::min_element(data.spawnPoints.begin(), data.spawnPoints.end(), [&](const Pose& a, const Pose& b) {
        return glm::length(a.position - at) < glm::length(b.position - at);
    });
    EXPECT_LT(glm::length(spawn->position + Vec3(0, 1.6f, 0) - at), 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(eye->transform().EulerAngles().y, spawn->yaw), 0.0f, 0.1f);
}

// Driven off the quay into the sea, the car sinks and comes to rest on the sea bed; it does not
// drive on along it.
TEST_F(CityDriving, ACarDrivenIntoTheSeaComesToRestOnTheBed) {
    GameObject* car = GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* vc = car->GetComponent<VehicleController>();
    const float coast = data.sea.shore.back().y;
    // A stretch of the west quay with no warehouse on it.
    auto clear = [&](float x) {
        for (const BuildingData& b : data.buildings)
            if (glm::length(b.center - glm::vec2(x, coast + 8.0f)) < glm::length(b.size) * 0.5f + 10.0f) return false;
        return true;
    };
    float x = data.boundsMin.x + 40.0f;
    while (!clear(x)) x += 5.0f;
    ASSERT_LT(x, -400.0f) << "no clear quay";
    car->transform().SetPositionAndRotation(WorldOrigin::FromCity({x, 0.3f, coast + 12.0f}),
                                            AngleAxis(180.0f, kUp)); // facing the sea
    vc->Body()->SetVelocity(-kForward * 8.0f);
    vc->playerControlled = false;
    vc->gasInput = 1.0f;
    vc->handbrakeInput = 0.0f;
    for (int i = 0; i < 500; ++i) engine.Frame(0.02f); // 10 s of full gas
    EXPECT_LT(car->transform().Position().y, data.sea.level - 2.0f) << "under the water";
    EXPECT_GT(WorldOrigin::ToCity(car->transform().Position()).z, coast - 30.0f) << "not far out along the bed";
    EXPECT_LT(vc->Speed(), 2.0f);
}

// Below the surface the camera sees water: thick fog of the water's colour instead of the sky;
// back above, the city's own sky and fog.
TEST(CityUnderwater, TheCameraUnderTheSurfaceSeesWaterAndAboveItTheSky) {
    TestProfile profile;
    SceneHarness game;
    game.Load(GameSceneIndex("city-fly"));
    auto* renderer = game.Engine().GetSystem<Renderer>();
    ASSERT_NE(renderer, nullptr);
    const RenderSettings above = renderer->Settings();
    ASSERT_TRUE(above.skybox);
    auto* view = game.Find<UnderwaterView>("Sea");
    ASSERT_NE(view, nullptr);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    CityData data;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), data, error)) << error;
    const float coast = data.sea.shore.back().y;
    const Vec3 sea(-700.0f, data.sea.level, coast - 100.0f);
    struct Case {
        const char* where;
        Vec3 at;
        bool water;
    } cases[] = {
        {"under the surface", sea - Vec3(0, 2, 0), true},
        {"above the sea", sea + Vec3(0, 3, 0), false},
        {"on land", Vec3(sea.x, 1.6f, coast + 50.0f), false},
        {"under the surface again", sea - Vec3(0, 0.5f, 0), true},
        {"skimming the surface", sea + Vec3(0, 0.03f, 0), false},
        {"just under the surface", sea - Vec3(0, 0.02f, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        camera->transform().SetPosition(WorldOrigin::FromCity(c.at));
        game.Step(2);
        const RenderSettings& s = renderer->Settings();
        EXPECT_EQ(view->Submerged(), c.water);
        EXPECT_EQ(s.fogEnd, c.water ? view->visibility : above.fogEnd);
        EXPECT_EQ(s.fogColor, c.water ? view->color : above.fogColor);
        EXPECT_EQ(s.skybox, c.water ? nullptr : above.skybox);
        EXPECT_EQ(camera->backgroundColor == view->color, c.water);
    }
}

} // namespace
