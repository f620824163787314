// The appearance applier on the player car rig, with the shipped car content.
#include "CarRig.h"
#include "support/DamagedAssets.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text3D.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileKeys.h"
#include "game/vehicle/CarAssistant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using engine::PlayerPrefs;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace Keys = ProfileKeys;

namespace {

// Compares each axis on its own with a tolerance of 0.0001, so a failure names the axis that is
// off.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Each test starts from a freshly seeded profile with car 0 already built on the rig, then drives
// the applier directly and reads the results from the rig's transforms and the shared materials.
class CarAndUpgradesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first frame: the applier's start-up runs in that frame and reads
        // the stored looks.
        SeedFirstRunProfile();
        rig.engine.Frame(0.02f); // the applier's start-up: car 0 as seeded
    }
    CarAndUpgrades& car() { return *rig.car; }
    // Needs a car with a model: a code without one leaves the pointer null. The reference belongs
    // to the car now open, so fetch it again after opening another.
    const CarInfo& info() { return *car().SelectedCarInfo; }
    // The models made under a parent (not the ones waiting to be destroyed).
    static std::vector<std::string> LiveChildren(const engine::Transform& t) {
        std::vector<std::string> names;
        // A destroyed object stays in its parent's list until the frame ends, so counting children
        // right after a rebuild would include the old model.
        for (engine::Transform* c : t.Children())
            if (!c->gameObject().IsDestroyed()) names.push_back(c->gameObject().Name());
        return names;
    }

    CarRig rig;
};

TEST_F(CarAndUpgradesTest, StartUpBuildsTheRealSelectedCarWithItsStoredLooks) {
    PlayerPrefs::SetInt(Keys::RealSelectedCar, 5);
    // Deliberately disagrees with the real selection. Start-up has to build car 5 and write 5 back
    // over this 37.
    PlayerPrefs::SetInt(Keys::SelectedCar, 37);
    PlayerPrefs::SetInt(Keys::PerCar(Keys::Wheel, 5), 12);
    // Stored spoilers count from 1, with 0 for none, so a stored 4 opens the model named "Spoiler
    // 3".
    PlayerPrefs::SetInt(Keys::PerCar(Keys::Spoiler, 5), 4);
    PlayerPrefs::SetInt(Keys::PerCar(Keys::Neon, 5), 2);
    // Preset 7 is 18 degrees at the front and 8 at the rear.
    PlayerPrefs::SetInt(Keys::PerCar(Keys::Camber, 5), 7);
    // Called directly, as the frame in SetUp has already used up the automatic start-up with car
    // 0.
    car().Start();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::SelectedCar), 5);
    EXPECT_EQ(car().SelectedCarNo, 5);
    ASSERT_TRUE(car().SelectedCarInfo);
    EXPECT_THAT(car().CarBodyObj->Name(), ::testing::HasSubstr("Car 5 "));
    EXPECT_EQ(car().BodyMaterial->Color(), car().CarBodyColor[3]); // seeded paint 3
    EXPECT_EQ(car().OpenedWheelObject[0]->Name(), "Wheel 12");
    EXPECT_EQ(car().OpenedaSpoilerObject->Name(), "Spoiler 3");
    EXPECT_TRUE(car().NeonObj[2]->ActiveSelf());
    EXPECT_EQ(car().CamberValue, Vec2(18, 8));
    // Colour 9 of the palette with its alpha replaced by 0; the smoke below takes the same entry
    // unchanged.
    EXPECT_EQ(car().WindowMaterial->Color(), Vec4(Vec3(car().CarBodyColor[9]), 0.0f));
    EXPECT_EQ(car().SmokeMaterial->GetColor("_EmissionColor"), car().CarBodyColor[9]);
    // A skin covers the body when the cover key says so.
    PlayerPrefs::SetInt(Keys::PerCar(Keys::PaintOrSkin, 5), 1);
    PlayerPrefs::SetInt(Keys::PerCar(Keys::Skin, 5), 4);
    car().Start();
    EXPECT_EQ(car().BodyMaterial->GetTexture("_MainTex"), engine::MaterialLibrary::GetTexture("Skins/4"));
}

// The scene's start-up order is open: the applier may start before the car assistant.
TEST(CarAndUpgradesStartUp, BuildsTheWheelsBeforeTheCarAssistantStarts) {
    CarRig rig;
    SeedFirstRunProfile();
    // No frame has run yet, so the assistant has not started; the applier has to find the wheel
    // mounts without its help.
    rig.car->Start();
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(rig.car->OpenedWheelObject[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(rig.car->OpenedWheelObject[static_cast<size_t>(k)]->Name(), "Wheel 28"); // car 0's seeded wheel
        EXPECT_EQ(rig.car->OpenedWheelObject[static_cast<size_t>(k)]->transform().Parent(), &rig.Mount(k));
    }
}

// A damaged model of the selected car (or of its seeded wheel) is logged with its file, and the
// start-up goes on as for a missing one: no body, wheel 0.
TEST(CarAndUpgradesStartUp, ADamagedModelIsLoggedAndTheStartUpGoesOn) {
    // Two ways to spoil a model. Cutting it in half leaves broken JSON. The other drops the
    // opening brace and puts back one followed by an extra key, so the text still parses but holds
    // a field the loader does not know.
    const std::pair<const char*, std::function<std::string(const std::string&)>> damages[] = {
        {"truncated", [](const std::string& model) { return model.substr(0, model.size() / 2); }},
        {"unknown field", [](const std::string& model) { return "{\"Colour\": 1," + model.substr(1); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        CarRig rig;
        SeedFirstRunProfile();
        DamagedAssets assets;
        assets.Write("resources/Cars/0.json", damage(assets.Read("resources/Cars/0.json")));
        assets.Write("resources/Wheels/28.json", damage(assets.Read("resources/Wheels/28.json")));
        // Opened before the frame, since the models load and their errors are logged during
        // start-up.
        engine::ScopedLogCapture log;
        rig.engine.Frame(0.02f);
        EXPECT_FALSE(rig.car->CarBodyObj);
        EXPECT_TRUE(log.Contains("resources/Cars/0.json: "));
        EXPECT_TRUE(log.Contains("resources/Wheels/28.json: "));
        // The two failures end differently: a car has no substitute body, while a wheel falls back
        // to model 0.
        ASSERT_TRUE(rig.car->OpenedWheelObject[0]);
        EXPECT_EQ(rig.car->OpenedWheelObject[0]->Name(), "Wheel 0");
    }
}

TEST_F(CarAndUpgradesTest, ACarIsBuiltOnTheRigFromItsCarInfo) {
    car().OpenSelectedCar(12);
    ASSERT_TRUE(car().SelectedCarInfo);
    const CarInfo& i = info();
    // Remembered to show later that opening another car makes a new body; after that it is good
    // for nothing but comparing addresses.
    engine::GameObject* body = car().CarBodyObj.get();
    EXPECT_EQ(body->transform().Parent(), &rig.Find("BodyMount"));
    ExpectNear(body->transform().LocalPosition(), i.BodyPos);
    ExpectNear(body->transform().LocalScale(), i.BodyScale);
    // In the rig's wheel order: front left, front right, rear left, rear right.
    const Vec3 wheels[4] = {i.FLWheelPosition, i.FRWheelPosition, i.RLWheelPosition, i.RRWheelPosition};
    for (int k = 0; k < 4; ++k) {
        ExpectNear(rig.Wheel(k).transform().LocalPosition(), wheels[k]);
        ExpectNear(rig.Wheel(k).transform().LocalScale(), i.WheelScale);
    }
    EXPECT_LT(i.FLWheelPosition.x, 0.0f); // left is -x
    EXPECT_GT(i.FLWheelPosition.z, i.RLWheelPosition.z); // front is +z
    ExpectNear(rig.Find("Chassis").LocalScale(), i.CarColliderScale);
    // The car assistant brakes with this car's tail lights and follows it at its camera distance.
    CarAssistant* assistant = CarAssistant::instance.get();
    ASSERT_TRUE(assistant);
    EXPECT_EQ(assistant->car.tailLights.get(), i.CarLightMesh.get());
    EXPECT_EQ(assistant->car.lightBrake, i.LightBrake);
    EXPECT_EQ(assistant->car.cameraDistance, i.CarCameraDistance);

    // The plate takes the car's plate place and the stored text; no text when the key is absent.
    PlayerPrefs::SetString(Keys::Plate, "GARAGE 7");
    car().PlateOpen();
    const engine::Transform& plate = car().PlateObj->transform();
    ExpectNear(plate.Position(), i.PlatePosition->transform().Position());
    EXPECT_LT(glm::length(plate.Rotation() - i.PlatePosition->transform().Rotation()), 1e-4f);
    ExpectNear(plate.LocalScale(), i.PlatePosition->transform().LocalScale());
    EXPECT_EQ(car().PlateText->text, "GARAGE 7");

    // Rebuilding replaces the body: the old one goes at the end of the frame.
    car().OpenSelectedCar(3);
    // A frame of zero length carries out the pending destruction without moving time on.
    rig.engine.Frame(0.0f);
    EXPECT_EQ(LiveChildren(rig.Find("BodyMount")).size(), 1u);
    EXPECT_FALSE(body == car().CarBodyObj.get());
}

TEST_F(CarAndUpgradesTest, CamberPresetsSetFrontAndRearWheels) {
    // With the angles 0, 8 and 18 numbered 0 to 2, the index is 3 x front + rear. Index 5 is front
    // 1 and rear 2, which gives 8 and 18.
    const Vec2 presets[9] = {{0, 0}, {0, 8}, {0, 18}, {8, 0}, {8, 8}, {8, 18}, {18, 0}, {18, 8}, {18, 18}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        car().CamberSet(i);
        EXPECT_EQ(car().CamberValue, presets[i]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(rig.Wheel(k).camberAngle, k < 2 ? presets[i].x : presets[i].y);
    }
    // The visual wheels lean at once: the front-left's top toward the car's centre.
    car().CamberSet(6);
    // The left wheel sits at -x, so leaning toward the centre tips its up vector to +x. At 18
    // degrees that is sin 18 = 0.31, well over the 0.2 limit.
    EXPECT_GT(rig.Mount(0).Up().x, 0.2f);
    EXPECT_NEAR(rig.Mount(2).Up().x, 0.0f, 1e-3f);
    // Outside 0-8 the camber stays as it was.
    for (int bad : {9, -1, 40}) {
        car().CamberSet(bad);
        EXPECT_EQ(car().CamberValue, Vec2(18, 0));
        EXPECT_EQ(rig.Wheel(0).camberAngle, 18.0f);
        EXPECT_EQ(rig.Wheel(3).camberAngle, 0.0f);
    }
}

TEST_F(CarAndUpgradesTest, SpoilerZeroIsNoneAndSpoilerFifteenIsTheLastModel) {
    car().OpenSelectedCar(4);
    // Spoiler numbers are one higher than model numbers, so 15 opens model 14.
    car().SpoilerOpen(15);
    ASSERT_TRUE(car().OpenedaSpoilerObject);
    EXPECT_EQ(car().OpenedaSpoilerObject->Name(), "Spoiler 14");
    engine::Transform& spawn = rig.Find("SpoilerMount/SpoilerSpawnPosition");
    EXPECT_EQ(car().OpenedaSpoilerObject->transform().Parent(), &spawn);
    // The spoiler itself sits at zero under its spawn point; it is the mount above that moves and
    // scales to fit the car.
    ExpectNear(car().OpenedaSpoilerObject->transform().LocalPosition(), Vec3(0.0f));
    ExpectNear(rig.Find("SpoilerMount").Position(), info().SpoilerPosition->transform().Position());
    ExpectNear(rig.Find("SpoilerMount").LocalScale(), info().SpoilerScale);

    car().SpoilerOpen(0);
    EXPECT_FALSE(car().OpenedaSpoilerObject);
    // The removed model goes at the end of a frame, so one is run before looking for leftovers.
    rig.engine.Frame(0.0f);
    EXPECT_TRUE(LiveChildren(spawn).empty());
}

TEST_F(CarAndUpgradesTest, AMotorcycleHidesTheCarWheelsAndCentresTheirEffects) {
    car().OpenSelectedCar(38);
    ASSERT_TRUE(info().isMotorcycle);
    // Asking for wheels on a motorcycle must make none, rather than put hidden ones on the
    // inactive mounts.
    car().WheelOpen(7);
    rig.engine.Frame(0.0f);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(rig.Mount(k).gameObject().ActiveSelf());
        EXPECT_FALSE(car().OpenedWheelObject[static_cast<size_t>(k)]);
        EXPECT_TRUE(LiveChildren(rig.Mount(k)).empty());
        // The effects are children of the wheel, so an offset of -x cancels its sideways place:
        // under a wheel at x = -0.8 they move to +0.8, onto the car's middle line.
        const float x = rig.Wheel(k).transform().LocalPosition().x;
        for (const char* effect : {"/SkidMarks", "/TyreSmoke"})
            ExpectNear(rig.Find(std::string(CarRig::kWheels[k]) + effect).LocalPosition(), Vec3(-x, 0, 0));
    }
    EXPECT_FALSE(rig.controller->laySkidMarks);
    EXPECT_TRUE(info().MotoWheel1 && info().MotoWheel2 && info().MotorRider && info().MotorPassangerRider);

    // Back on four wheels: the mounts show again, each with its wheel, the right ones turned round.
    car().OpenSelectedCar(7);
    // Wheels are opened again by hand because the motorcycle left all four slots empty.
    car().WheelOpen(7);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(rig.Mount(k).gameObject().ActiveSelf());
        ASSERT_TRUE(car().OpenedWheelObject[static_cast<size_t>(k)]);
        const engine::Transform& wheel = car().OpenedWheelObject[static_cast<size_t>(k)]->transform();
        EXPECT_EQ(wheel.Parent(), &rig.Mount(k));
        // Odd indexes are the right-hand wheels. All four use the same model, so these turn half
        // round to show their outer face.
        EXPECT_NEAR(wheel.LocalEulerAngles().y, k % 2 ? 180.0f : 0.0f, 1e-3f);
        ExpectNear(rig.Mount(k).LocalScale(), info().WheelScale);
        for (const char* effect : {"/SkidMarks", "/TyreSmoke"})
            ExpectNear(rig.Find(std::string(CarRig::kWheels[k]) + effect).LocalPosition(), Vec3(0.0f));
    }
    EXPECT_TRUE(rig.controller->laySkidMarks);
}

TEST_F(CarAndUpgradesTest, ColoursGoOnTheSharedMaterials) {
    const auto& p = car().CarBodyColor;
    car().SkinSet(2);
    // A skin lies over palette colour 8, whatever paint was on before.
    EXPECT_EQ(car().BodyMaterial->Color(), p[8]);
    EXPECT_EQ(car().BodyMaterial->GetTexture("_MainTex"), car().SelectedBodySkin);
    ASSERT_TRUE(car().SelectedBodySkin);
    // Painting must also take the skin off, or its texture would still cover the new colour.
    car().BodyPaint(5);
    EXPECT_EQ(car().BodyMaterial->Color(), p[5]);
    EXPECT_FALSE(car().BodyMaterial->GetTexture("_MainTex"));
    // The window tint is always fully transparent, whatever the palette's alpha.
    ASSERT_EQ(p[2].a, 1.0f);
    car().WindowPaint(2);
    EXPECT_EQ(car().WindowMaterial->Color(), Vec4(p[2].r, p[2].g, p[2].b, 0.0f));
    car().SmokePaint(4);
    EXPECT_EQ(car().SmokeMaterial->GetColor("_EmissionColor"), p[4]);
    car().WheelPaint(6);
    EXPECT_EQ(car().WheelPaintMaterial->Color(), p[6]);
    car().SpoilerPaint(7);
    EXPECT_EQ(car().SpoilerPaintMaterial->Color(), p[7]);

    // A paintable car's body draws with the shared material; a fixed-look car's does not.
    car().OpenSelectedCar(9);
    // Reads the current body on each call, so the same check serves both cars. It compares
    // material identity: a copy with equal colours would not follow later painting.
    auto usesBody = [&] {
        for (auto* r : car().CarBodyObj->GetComponentsInChildren<engine::MeshRenderer>())
            for (auto& m : r->materials)
                if (m == car().BodyMaterial) return true;
        return false;
    };
    EXPECT_TRUE(usesBody());
    car().OpenSelectedCar(25);
    EXPECT_FALSE(usesBody());
}

// The smoke colour bought in the garage is what the tyres smoke, in the emitters' own alphas.
TEST_F(CarAndUpgradesTest, TheTyresSmokeInThePaintedSmokeColour) {
    const Vec4 red = car().CarBodyColor[1];
    car().SmokePaint(1);
    for (const char* wheel : CarRig::kWheels) {
        SCOPED_TRACE(wheel);
        auto* emitter = rig.Find(std::string(wheel) + "/TyreSmoke/Emitter").gameObject().GetComponent<engine::ParticleSystem>();
        ASSERT_NE(emitter, nullptr);
        // Red, green and blue come from the palette, while the alphas stay the emitter's own: 0.5
        // at birth, fading to 0 at death.
        EXPECT_EQ(emitter->BirthColor(), Vec4(red.r, red.g, red.b, 0.5f));
        EXPECT_EQ(emitter->DeathColor(), Vec4(red.r, red.g, red.b, 0.0f));
    }
}

TEST_F(CarAndUpgradesTest, NeonShowsOneVariantAtTheCarsPlace) {
    car().OpenSelectedCar(16);
    car().NeonOpen(3);
    // Checks every variant, so one left on from an earlier choice would fail as well.
    for (size_t i = 0; i < car().NeonObj.size(); ++i) EXPECT_EQ(car().NeonObj[i]->ActiveSelf(), i == 3) << i;
    const engine::Transform* mount = car().NeonObj[3]->transform().Parent();
    EXPECT_EQ(mount, &rig.Find("NeonMount"));
    ExpectNear(mount->LocalPosition(), info().NeonPosition);
    ExpectNear(mount->LocalScale(), info().NeonScale);
}

// Stored indexes from an edited save: logged, and entry 0 is used.
TEST_F(CarAndUpgradesTest, IndexesOutsideTheirListsFallBackToEntryZero) {
    car().OpenSelectedCar(2);
    const auto& p = car().CarBodyColor;
    // Captures from here on, so that each bad index can be matched to its own message.
    engine::ScopedLogCapture log;
    car().BodyPaint(99);
    EXPECT_EQ(car().BodyMaterial->Color(), p[0]);
    car().WindowPaint(-1);
    EXPECT_EQ(car().WindowMaterial->Color(), Vec4(Vec3(p[0]), 0.0f));
    // The size is the first index past the end, which catches an off-by-one in the range check.
    car().SmokePaint(static_cast<int>(p.size()));
    EXPECT_EQ(car().SmokeMaterial->GetColor("_EmissionColor"), p[0]);
    car().WheelPaint(1000);
    EXPECT_EQ(car().WheelPaintMaterial->Color(), p[0]);
    car().SpoilerPaint(-5);
    EXPECT_EQ(car().SpoilerPaintMaterial->Color(), p[0]);
    EXPECT_TRUE(log.Contains("no colour 99 in the palette"));

    car().SkinSet(99);
    EXPECT_EQ(car().SelectedBodySkin, engine::MaterialLibrary::GetTexture("Skins/0"));
    EXPECT_TRUE(log.Contains("no skin 99"));
    car().WheelOpen(54);
    ASSERT_TRUE(car().OpenedWheelObject[0]);
    EXPECT_EQ(car().OpenedWheelObject[0]->Name(), "Wheel 0");
    EXPECT_TRUE(log.Contains("no wheel 54"));
    car().WheelOpen(-2);
    EXPECT_EQ(car().OpenedWheelObject[3]->Name(), "Wheel 0");
    // Fits a real spoiler first. Entry 0 means none, so the bad index that follows has to remove
    // it, not just leave an empty mount empty.
    car().SpoilerOpen(3);
    car().SpoilerOpen(16);
    EXPECT_FALSE(car().OpenedaSpoilerObject);
    EXPECT_TRUE(log.Contains("no spoiler 16"));
    car().SpoilerOpen(-1);
    EXPECT_FALSE(car().OpenedaSpoilerObject);
    car().NeonOpen(static_cast<int>(car().NeonObj.size()));
    EXPECT_TRUE(car().NeonObj[0]->ActiveSelf());
    EXPECT_FALSE(car().NeonObj[1]->ActiveSelf());
    EXPECT_TRUE(log.Contains("no underglow"));
}

// A car code without a model leaves the car without a body, logged, and nothing else breaks.
TEST_F(CarAndUpgradesTest, ACarWithoutAModelLeavesNoBody) {
    engine::ScopedLogCapture log;
    // The car number is still recorded as 99; the body and its info are what stay empty.
    car().OpenSelectedCar(99);
    EXPECT_EQ(car().SelectedCarNo, 99);
    EXPECT_FALSE(car().CarBodyObj);
    EXPECT_FALSE(car().SelectedCarInfo);
    EXPECT_TRUE(log.Contains("car 99 has no model"));
    // These calls run with no car info to place things by, and each must get through without it.
    car().PlateOpen();
    car().WheelOpen(3);
    car().SpoilerOpen(2);
    car().NeonOpen(1);
    car().CamberSet(4);
    rig.engine.Frame(0.02f);
    // Wheels come from their own models, so the chosen one is still fitted without a body.
    EXPECT_EQ(car().OpenedWheelObject[0]->Name(), "Wheel 3");
}

} // namespace
