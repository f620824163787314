// The chase camera and the engine sound on a car driving on the real physics.
#include "VehicleScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/EngineSound.h"

using namespace engine;

namespace {

// Sets a camera 6 behind and 2 above the car of VehicleScene, the numbers the tests below measure
// against.
class Chase : public VehicleScene {
protected:
    ChaseCamera* cam = nullptr;

    Chase() {
        GameObject* o = GameObject::Create("Camera");
        cam = o->AddComponent<ChaseCamera>();
        cam->target = car;
        cam->obstacleMask = ~(LayerMask{1} << 8); // not the car itself
        cam->distance = 6.0f;
        cam->height = 2.0f;
    }
    Vec3 Camera() const { return cam->transform().Position(); }
    Vec3 Car() { return car->transform().Position(); }
    // The camera's place behind the car, seen from above: metres behind along the heading.
    float Behind() {
        // Height is left out, and the sign matters: 6 is straight behind, 0 is level with the
        // car's side and a negative value is in front.
        Vec3 d = Car() - Camera();
        return glm::dot(Vec3(d.x, 0, d.z), SafeNormalize(ProjectOnPlane(car->transform().Forward(), kUp)));
    }
};

} // namespace

TEST_F(Chase, SitsBehindTheCarAndSwingsRoundWhenItTurns) {
    Steps(2);
    EXPECT_NEAR(Behind(), 6.0f, 0.1f);
    EXPECT_NEAR(Camera().y - Car().y, 2.0f, 0.1f);
    Vec3 toCar = SafeNormalize(Car() + Vec3(0, cam->lookHeight, 0) - Camera());
    EXPECT_GT(glm::dot(cam->transform().Forward(), toCar), 0.999f) << "it looks at the car";

    // A teleport to a new heading: the camera turns toward it over time, not at once.
    car->transform().SetRotation(EulerToQuat({0, 90, 0}));
    // The car turned on the spot, so the camera now stands at its side and Behind() starts again
    // from about 0. Still being under 5 after one step shows that the swing takes time.
    Steps(1);
    EXPECT_LT(Behind(), 5.0f);
    Steps(100);
    EXPECT_NEAR(Behind(), 6.0f, 0.1f);

    // Driving away, it keeps up.
    SpeedUpTo(120);
    // Plain ground distance, whatever the direction; the check after it makes sure the camera is
    // also on the right side.
    EXPECT_NEAR(glm::length(Vec3(Car().x - Camera().x, 0, Car().z - Camera().z)), 6.0f, 1.0f);
    EXPECT_GT(Behind(), 5.0f);
}

TEST_F(Chase, NeverGoesThroughTheGroundOrAWall) {
    struct Case {
        const char* what;
        float height;
        bool wall;
    };
    for (Case c : {Case{"asked to go below the ground", -3.0f, false}, Case{"a wall behind the car", 2.0f, true}}) {
        SCOPED_TRACE(c.what);
        cam->height = c.height;
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = GameObject::Create("Wall");
            // The wall's centre is 3.5 behind and it is 0.5 thick, so its near face is at 3.25,
            // well short of the 6 the camera asks for.
            wall->transform().SetPosition(Car() - car->transform().Forward() * 3.5f + Vec3(0, 2, 0));
            wall->transform().SetRotation(car->transform().Rotation());
            wall->AddComponent<BoxCollider>()->SetSize({10, 4, 0.5f});
        }
        // Checked after each step, so that even a brief dip or a pass through the wall fails.
        for (int i = 0; i < 30; ++i) {
            Steps(1);
            EXPECT_GE(Camera().y, cam->groundClearance - 1e-3f);
            if (c.wall) {
                EXPECT_LT(Behind(), 3.3f) << "in front of the wall";
            }
        }
        if (wall) Destroy(wall);
        Steps(1);
    }
}

TEST_F(Chase, FreeLookSwingsRoundTheCarAndRecentringBringsItBack) {
    float x = 0.0f, y = 0.0f;
    // The provider holds x and y by reference, so the test steers by changing them between steps.
    // Any axis other than Mouse X reads y.
    ChaseCamera::SetLookAxisProvider([&](std::string_view axis) { return axis == "Mouse X" ? x : y; });
    cam->freeLook = true;
    // Off for now, or the camera could drift back while its angle is being measured.
    cam->recentre = false;
    Steps(2);
    x = 30.0f; // a look 90 degrees to the right in one frame
    Steps(1);
    x = 0.0f;
    Steps(10);
    Vec3 side = Camera() - Car();
    // To look right across the car the camera has to stand on its left.
    EXPECT_GT(glm::dot(SafeNormalize(Vec3(side.x, 0, side.z)), -car->transform().Right()), 0.95f) << "left of the car";
    EXPECT_GT(glm::dot(cam->transform().Forward(), car->transform().Right()), 0.9f) << "looking right";
    y = -5.0f; // the finger goes down: the camera rises, up to its limit
    Steps(5);
    y = 0.0f;
    Steps(1);
    EXPECT_GT(Camera().y - Car().y, 2.5f);

    cam->recentre = true;
    Steps(240);
    EXPECT_NEAR(Behind(), 6.0f, 0.2f) << "back behind the car";
    EXPECT_NEAR(Camera().y - Car().y, 2.0f, 0.2f);
    // The provider is static and refers to this test's locals, so it must be cleared before they
    // go.
    ChaseCamera::SetLookAxisProvider(nullptr);
}

TEST_F(VehicleScene, EngineSoundPitchFollowsTheEngineAndItsVolumeTheThrottle) {
    GameObject* o = GameObject::Create("EngineSound", &car->transform());
    auto* sound = o->AddComponent<EngineSound>();
    Steps(5);
    ASSERT_NE(sound->Source(), nullptr);
    EXPECT_TRUE(sound->Source()->Loop());
    ASSERT_NE(sound->Source()->Clip(), nullptr);
    EXPECT_EQ(sound->Source()->Clip()->Name(), "EngineHum");
    float idle = sound->Source()->Pitch();
    EXPECT_NEAR(idle, sound->minPitch, 0.01f);
    EXPECT_NEAR(sound->Source()->Volume(), sound->idleVolume, 0.01f);

    // A strong engine, so that the revs climb well up the range within the 150 steps.
    car->maxEngineTorque = 600;
    Pedals(1, 0);
    float highest = idle;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Revs can fall again later in the run, so keep the peak.
        highest = std::max(highest, sound->Source()->Pitch());
        // Pitch follows the revs linearly: halfway from idleRpm to maxRpm it is halfway from
        // minPitch to maxPitch.
        float t = Mathf::InverseLerp(car->idleRpm, car->maxRpm, car->EngineRpm());
        ASSERT_NEAR(sound->Source()->Pitch(), Mathf::Lerp(sound->minPitch, sound->maxPitch, t), 1e-3f);
    }
    // Without this the loop could pass with the engine idling throughout.
    EXPECT_GT(highest, idle + 0.5f * (sound->maxPitch - sound->minPitch)) << "revs high in first gear";
    EXPECT_GT(sound->Source()->Volume(), 0.9f * sound->fullVolume);
}
