// The game's scene list and the test ground scene, built headless.
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/SkidMarks.h"
#include "engine/vehicle/TouchDriveControls.h"
#include "engine/vehicle/TyreSmoke.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/GameScenes.h"
#include "game/vehicle/AntiRollBar.h"
#include "game/vehicle/CarAssistant.h"
#include "game/vehicle/WheelAngleAssist.h"
#include "support/TempFolder.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

TEST(GameScenes, AreFoundByNameOrBuildIndex) {
    struct Case {
        const char* text;
        int index;
    };
    // A name must match exactly, including case, and a number must be the whole text and belong to
    // a scene: "2x" and "7" both give -1, as does an empty text.
    for (Case c : {Case{"drive", 2}, Case{"2", 2}, Case{"city", 3}, Case{"city-fly", 4}, Case{"Drive", -1}, Case{"", -1},
                   Case{"7", -1}, Case{"2x", -1}})
        EXPECT_EQ(GameSceneIndex(c.text), c.index) << c.text;
    Engine engine;
    RegisterGameScenes(engine);
    for (const GameScene& s : GameScenes()) EXPECT_TRUE(engine.HasScene(s.buildIndex)) << s.name;
    EXPECT_TRUE(engine.HasScene(DefaultGameScene()));
}

namespace {

class DriveScene : public ::testing::Test {
protected:
    TestProfile profile;
    Engine engine;
    PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());

    // Called by the tests rather than the constructor, so that a test can change the content
    // folder first. The frame after loading lets the new objects run once before they are
    // inspected.
    void Load() {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(GameSceneIndex("drive"));
        engine.Frame(0.02f);
    }
};

} // namespace

TEST_F(DriveScene, BuildsTheGroundAndThePlayersCarRigAsTheGarageExpectsIt) {
    Load();
    GameObject* car = GameObject::FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Name(), "PlayerCar");
    EXPECT_NEAR(car->GetComponent<RigidBody>()->Mass(), 1200.0f, 1.0f);
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    // The car must also be the one that the static accessors hand out, here and for
    // CarAssistant::instance below.
    EXPECT_EQ(VehicleController::Player(), vc);
    EXPECT_NE(car->GetComponent<CarAssistant>(), nullptr);
    EXPECT_EQ(CarAssistant::instance.get(), car->GetComponent<CarAssistant>());
    EXPECT_EQ(car->GetComponents<AntiRollBar>().size(), 2u);
    EXPECT_NE(car->GetComponent<WheelAngleAssist>(), nullptr);

    Transform& t = car->transform();
    // A slash in the path steps down to a child, so the last entry checks a grandchild of the car.
    for (const char* path : {"BodyMount", "NeonMount", "PlateMount", "SpoilerMount/SpoilerSpawnPosition"})
        EXPECT_NE(t.Find(path), nullptr) << path;
    // An assertion, not an expectation, because the next line dereferences the result.
    ASSERT_NE(t.Find("Chassis"), nullptr);
    EXPECT_EQ(vc->chassis.get(), &t.Find("Chassis")->gameObject());
    EXPECT_NE(vc->chassis->GetComponent<BoxCollider>(), nullptr);
    // The order is the index order of vc->wheels and vc->wheelMounts: i = 2 pairs WheelRL and
    // MountRL with entry 2 of both arrays.
    const char* corners[4] = {"FL", "FR", "RL", "RR"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(corners[i]);
        Transform* wheel = t.Find(std::string("Wheel") + corners[i]);
        Transform* mount = t.Find(std::string("Mount") + corners[i]);
        ASSERT_TRUE(wheel && mount);
        EXPECT_EQ(vc->wheels[i].get(), wheel->gameObject().GetComponent<WheelCollider>());
        EXPECT_EQ(vc->wheelMounts[i].get(), &mount->gameObject());
        // The effects are looked up from the wheel downwards, so they may sit on the wheel's
        // object or on one below it.
        EXPECT_NE(wheel->gameObject().GetComponentInChildren<SkidMarks>(), nullptr);
        EXPECT_NE(wheel->gameObject().GetComponentInChildren<TyreSmoke>(), nullptr);
        EXPECT_NE(wheel->gameObject().GetComponentInChildren<ParticleSystem>(), nullptr);
        EXPECT_EQ(mount->ChildCount(), 1) << "the stand-in wheel";
    }
    EXPECT_EQ(t.Find("BodyMount")->ChildCount(), 1) << "the stand-in body";
    EXPECT_FLOAT_EQ(car->GetComponent<CarAssistant>()->CarSpeedUpgrade, 0.5f);

    auto* cam = engine.FindObjectOfType<ChaseCamera>();
    ASSERT_NE(cam, nullptr);
    // The links are checked in both directions: the camera follows this car's controller, and the
    // car's assistant refers to this camera.
    EXPECT_EQ(cam->target.get(), vc);
    EXPECT_EQ(car->GetComponent<CarAssistant>()->ChaseCameraMain.get(), cam);
    EXPECT_NE(TouchDriveControls::Current(), nullptr);
    EXPECT_EQ(world->GroundMaterials().size(), 1u);

    // The slalom's cones and the banked oval are there, and the car stands on its wheels.
    int cones = 0;
    // Destroyed objects can still be in the engine's list, so they are left out. Each match adds
    // 1.
    for (auto& o : engine.Objects()) cones += o->Name() == "Cone" && !o->IsDestroyed();
    EXPECT_EQ(cones, 13);
    EXPECT_NE(GameObject::Find("BankedNorth"), nullptr);
    // One second of simulation, since Load runs just a single frame and the car needs time to
    // settle on its wheels.
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    for (auto& w : vc->wheels) EXPECT_TRUE(w->IsGrounded());
}

TEST_F(DriveScene, DamagedContentGivesOneErrorAndAnEmptyScene) {
    TempFolder folder;
    namespace fs = std::filesystem;
    // A copy of the path, still good for restoring the root after SetRoot changes it.
    fs::path original = AssetRegistry::Default().Root();
    // The whole content folder is copied, so the one file overwritten next is the only difference
    // from the real content.
    fs::copy(original, folder.Path(), fs::copy_options::recursive);
    // The unnamed stream closes at the end of the statement, so the text is on disk before Load
    // reads it. "Box" is the component type that the loader must reject.
    std::ofstream(folder.Path() / "vehicle" / "TestGround.json") << R"({"objects": [{"name": "Ramp", "Box": {}}]})";
    AssetRegistry::Default().SetRoot(folder.Path());
    // Capturing has to begin before Load, which is where the errors are logged.
    ScopedLogCapture log;
    Load();
    // The registry is shared by the whole process, so the real root goes back as soon as loading
    // is over, before any check.
    AssetRegistry::Default().SetRoot(original);
    EXPECT_TRUE(log.Contains("vehicle/TestGround.json"));
    EXPECT_TRUE(log.Contains("unknown component type 'Box'"));
    engine.Frame(0.02f);
    int left = 0;
    // Nothing may survive, including objects made before the bad file was read; a half-built scene
    // would leave a count above 0.
    for (auto& o : engine.Objects()) left += !o->IsDestroyed();
    EXPECT_EQ(left, 0);
}
