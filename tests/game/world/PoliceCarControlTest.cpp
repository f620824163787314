// The police pursuit and the busted sequence in the real main scene, on the real physics.
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Collision.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/garage/CarInfo.h"
#include "game/localization/LocalizeManager.h"
#include "game/missions/HelicopterControl.h"
#include "game/profile/ProfileKeys.h"
#include "game/world/PoliceCarControl.h"
#include "support/MainSceneTest.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class Pursuit : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        police = PoliceCarControl::instance.get();
        ASSERT_TRUE(police);
        ASSERT_FALSE(police->Active());
        police->PoliceActivating(true);
    }

    // Puts the police car that far straight ahead of the aim point, at rest, and runs one of its
    // physics steps (the player held at a cruising speed unless told, so standing still adds
    // nothing).
    void StepAt(float metres, float playerKmh = 60) {
        const engine::Transform& aim = police->FollowPoint->transform();
        police->transform().SetPosition(aim.Position() + Car().transform().Forward() * metres);
        CarAssistant::instance->Speed = playerKmh;
        police->FixedUpdate();
    }

    float Stiffness() const { return police->Car->wheels[0]->forwardFriction.stiffness; }
    // A lamp shines when the renderer can find its light, and its lens glows.
    static bool Shines(const PoliceCarControl::Lamp& lamp) {
        const auto& lights = engine::Light::AllLights();
        return std::find(lights.begin(), lights.end(), lamp.Glow.get()) != lights.end();
    }
    static bool Glows(const PoliceCarControl::Lamp& lamp) {
        return glm::length(glm::vec3(lamp.Lens->SharedMaterial()->GetColor("_EmissionColor"))) > 0.5f;
    }
    float FinalDrive() { return Vehicle().finalDriveRatio; }
    const PoliceCarControl::Look& WornLook() const { return police->Looks[police->WornLook]; }

    PoliceCarControl* police = nullptr;
};

} // namespace

// Each pursuit sends the next of the catalogue's three police cars, the others hidden, and round
// again; the worn one's lamps shine from just over its own roof, whatever its height.
TEST_F(Pursuit, ThreePursuitsBringTheThreePoliceCarsEachWithItsLampsOnItsOwnRoof) {
    std::set<std::string> catalogue;
    for (int code : {33, 34, 35}) {
        engine::GameObject* model = engine::AssetRegistry::Default().Instantiate("Cars/" + std::to_string(code));
        ASSERT_TRUE(model);
        catalogue.insert(model->Name());
        engine::Destroy(model);
    }
    engine::Transform* mount = police->transform().Find("BodyMount");
    ASSERT_TRUE(mount);
    std::vector<std::string> worn;
    for (int pursuit = 0; pursuit < 4; ++pursuit) {
        if (pursuit > 0) {
            police->PoliceActivating(false);
            police->PoliceActivating(true);
        }
        game.Step();
        std::vector<engine::GameObject*> shown;
        for (engine::Transform* child : mount->Children())
            if (child->gameObject().ActiveSelf()) shown.push_back(&child->gameObject());
        ASSERT_EQ(shown.size(), 1u) << "pursuit " << pursuit;
        engine::GameObject& body = *shown[0];
        worn.push_back(body.Name());
        SCOPED_TRACE(body.Name());
        const PoliceCarControl::Look& look = WornLook();
        EXPECT_EQ(look.Body.get(), &body);
        EXPECT_EQ(police->Car->wheelMounts[0]->transform().LocalScale(), body.GetComponent<CarInfo>()->WheelScale);
        engine::Transform* shell = body.transform().Find("RigidParts"); // the body with its fixed parts
        ASSERT_TRUE(shell && shell->gameObject().GetComponent<engine::MeshRenderer>());
        const engine::Bounds car = shell->gameObject().GetComponent<engine::MeshRenderer>()->WorldBounds();
        const char* lenses[2] = {"LightBarRed", "LightBarBlue"};
        for (size_t i = 0; i < 2; ++i) {
            const PoliceCarControl::Lamp& lamp = look.LightBar[i];
            ASSERT_TRUE(lamp.Lens && lamp.Glow) << lenses[i];
            EXPECT_EQ(lamp.Lens->gameObject().Name(), lenses[i]);
            EXPECT_EQ(lamp.Lens->transform().Parent(), &body.transform());
            EXPECT_EQ(lamp.Glow->type, engine::LightType::Point);
            const engine::Vec3 at = lamp.Glow->transform().Position();
            EXPECT_GT(at.y, car.Max().y) << lenses[i] << " over the roof";
            EXPECT_LT(at.y, car.Max().y + 0.4f) << lenses[i] << " on the roof";
            EXPECT_TRUE(at.x > car.Min().x && at.x < car.Max().x && at.z > car.Min().z && at.z < car.Max().z) << lenses[i];
        }
    }
    EXPECT_EQ(std::set<std::string>(worn.begin(), worn.begin() + 3), catalogue);
    EXPECT_EQ(worn[3], worn[0]);
}

// Red and blue take turns with the HUD's police light; when the pursuit ends neither shines, and
// the catalogue's lens material, which every car of the model shares, never went dark.
TEST_F(Pursuit, TheLightBarFlashesRedAndBlueInTurnAndGoesDarkAfter) {
    const engine::Vec4 sharedGlow = engine::MaterialLibrary::Get("PoliceRed")->GetColor("_EmissionColor");
    std::set<bool> redSeen;
    for (int i = 0; i < 24; ++i) {
        game.StepSeconds(0.05f);
        const bool red = Shines(WornLook().LightBar[0]), blue = Shines(WornLook().LightBar[1]);
        EXPECT_NE(red, blue) << "one lamp at a time, step " << i;
        EXPECT_EQ(Glows(WornLook().LightBar[0]), red);
        EXPECT_EQ(Glows(WornLook().LightBar[1]), blue);
        EXPECT_EQ(red, Ui().PoliceLight->alpha >= 0.5f) << "in step with the HUD's light";
        redSeen.insert(red);
    }
    EXPECT_EQ(redSeen.size(), 2u) << "both colours within a second";
    EXPECT_EQ(engine::MaterialLibrary::Get("PoliceRed")->GetColor("_EmissionColor"), sharedGlow);

    police->PoliceActivating(false);
    game.Step();
    EXPECT_FALSE(Shines(WornLook().LightBar[0]));
    EXPECT_FALSE(Shines(WornLook().LightBar[1]));
}

// The siren wails, yelps once the car is within 15 m and wails again only beyond 25 m; it stops
// with the pursuit.
TEST_F(Pursuit, TheSirenWailsAndYelpsWhenClose) {
    engine::AudioSource& siren = *police->Siren;
    ASSERT_TRUE(police->SirenWail && police->SirenYelp);
    police->CarMove();
    struct Case {
        float metres;
        bool yelp;
    };
    for (Case c : std::vector<Case>{{40, false}, {20, false}, {10, true}, {20, true}, {30, false}}) {
        StepAt(c.metres);
        EXPECT_EQ(siren.Clip(), c.yelp ? police->SirenYelp : police->SirenWail) << c.metres << " m";
        EXPECT_TRUE(siren.IsPlaying()) << c.metres << " m";
        EXPECT_TRUE(siren.Loop());
    }
    police->PoliceActivating(false);
    EXPECT_FALSE(siren.IsPlaying());
}

TEST_F(Pursuit, ThePressureDrainsOnlyOnceTheEscapeWindowIsOpen) {
    police->CarMove(); // the aim point follows the player
    police->TargetHealth = 150;
    police->LastContactTimer = 11;
    const float step = engine::Time::fixedDeltaTime();
    StepAt(30);
    EXPECT_EQ(police->TargetHealth, 150.0f); // the first 30 s: no drain however far

    police->CanEscape = true;
    police->LastContactTimer = 11;
    StepAt(30);
    EXPECT_NEAR(police->TargetHealth, 150.0f - 80 * step, 1e-3f);

    // Contact within the last 10 s, or the police at its aim point, hold the pressure.
    for (auto [contact, metres] : std::vector<std::pair<float, float>>{{5, 30}, {11, 8}}) {
        police->LastContactTimer = contact;
        const float before = police->TargetHealth;
        StepAt(metres);
        EXPECT_EQ(police->TargetHealth, before) << contact << " s, " << metres << " m";
    }
}

TEST_F(Pursuit, BeyondSixtyMetresThePoliceIsPutDownTenMetresBehind) {
    police->CarMove();
    StepAt(90);
    const engine::Transform& player = Car().transform();
    const engine::Vec3 behind = player.Position() - player.Forward() * 10.0f;
    EXPECT_LT(glm::distance(police->transform().Position(), behind), 0.01f);
    EXPECT_GT(glm::dot(police->transform().Forward(), player.Forward()), 0.999f);
    EXPECT_EQ(police->transform().Parent(), nullptr);
}

// A police car that never brakes nor reverses would stay pinned against a wall for good. Facing
// its aim point it gets 3 s of crawling, however it rocks against the kerb; run past a stopped
// player, with the aim point behind it, it is put back as soon as it crawls.
TEST_F(Pursuit, APoliceCarPinnedOffItsAimPointIsPutBack) {
    struct Case {
        const char* name;
        bool facingAim;
        float lurchEvery; // seconds between one-step lurches at 6 km/h; 0 for none
        float putBackAfter;
    };
    const float step = engine::Time::fixedDeltaTime();
    for (const Case& c : {Case{"still", true, 0, 3}, Case{"rocking", true, 0.5f, 3}, Case{"past the player", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        police->StuckTimer = 0;
        police->CarMove();
        auto* body = police->RB.get();
        const engine::Transform& player = Car().transform();
        float pinnedFor = 0;
        int steps = 0;
        for (; pinnedFor < 5; pinnedFor += step, ++steps) {
            const engine::Vec3 aim = police->FollowPoint->transform().Position();
            const engine::Vec3 pinned = aim + player.Forward() * 15.0f;
            police->transform().SetRotation(engine::LookRotation((c.facingAim ? -1.0f : 1.0f) * player.Forward()));
            const bool lurch = c.lurchEvery > 0 && steps % static_cast<int>(std::lround(c.lurchEvery / step)) == 0;
            body->SetVelocity(player.Forward() * (lurch ? 6 / 3.6f : 0.0f));
            StepAt(15);
            if (glm::distance(police->transform().Position(), pinned) > 0.01f) break;
        }
        // The lurching steps do not count as crawling.
        EXPECT_GE(pinnedFor, c.putBackAfter - step);
        EXPECT_LT(pinnedFor, c.putBackAfter * 1.1f + 2 * step);
        EXPECT_LT(glm::distance(police->transform().Position(), player.Position() - player.Forward() * 10.0f), 0.01f);
    }
}

// The first step of a pursuit measures from the player's aim point, not from where the follow
// objects were made or where the last pursuit left them.
TEST_F(Pursuit, TheFirstStepMeasuresFromThePlayersAimPoint) {
    const engine::Transform& player = Car().transform();
    police->PoliceActivating(false);
    police->FollowObj->transform().SetPosition(player.Position() + engine::Vec3(50, 0, 50));
    police->PoliceActivating(true);
    const engine::Vec3 aim = police->FollowPoint->transform().Position();
    EXPECT_LT(glm::distance(aim, player.Position() + player.Rotation() * engine::Vec3(police->SideOffset, 0, 4)), 0.01f);
}

TEST_F(Pursuit, TheMinimapShowsThePoliceCarsCityPositionAfterTheWorldIsRecentred) {
    police->CarMove();
    engine::WorldOrigin::Shift(engine::Vec3(-350, 0, 420));
    StepAt(20);
    const engine::Vec3 city = engine::WorldOrigin::ToCity(police->transform().Position());
    auto* icon = Ui().MinimapPoliceIcon->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(icon);
    EXPECT_LT(glm::distance(icon->AnchoredPosition(), engine::Vec2(city.x, city.z)), 0.01f);
}

TEST_F(Pursuit, GripRisesWithDistanceAndFallsWithTimeSinceContactOnceTheWindowIsOpen) {
    police->CarMove();
    // Window closed: distance × (speed / 80 + 0.2), at 60 km/h.
    StepAt(20);
    EXPECT_NEAR(Stiffness(), police->DistanceToPlayer * (60.0f / 80 + 0.2f), 1e-3f);

    // Window open, pressure past 200: divided by 4 × time since contact + 1, and no put-back.
    police->CanEscape = true;
    police->TargetHealth = 250;
    police->LastContactTimer = 2;
    StepAt(20);
    EXPECT_NEAR(Stiffness(), police->DistanceToPlayer * (60.0f / 200 + 0.2f) / (4 * 2 + 1), 1e-3f);
    EXPECT_EQ(police->EscapeTrashold, 0.0f);
    // The rule stays while any pressure is left, even far beyond 60 m.
    police->TargetHealth = 50;
    police->LastContactTimer = 3;
    StepAt(80);
    EXPECT_GT(police->DistanceToPlayer, 60.0f);
    EXPECT_NEAR(Stiffness(), police->DistanceToPlayer * 0.5f / (4 * 3 + 1), 1e-3f);
}

TEST_F(Pursuit, TheHelicopterComesAtTwoHundredBeforeTheWindowAndSevenHundredAfter) {
    // A stand-in until the helicopter exists.
    engine::GameObject* helicopter = engine::GameObject::Create("Helicopter");
    Control().Helicopter = helicopter;
    police->CarMove();
    struct Case {
        bool window;
        float pressure;
        bool called;
    };
    for (Case c : std::vector<Case>{{false, 199, false}, {false, 201, true}, {true, 699, false}, {true, 701, true}}) {
        helicopter->SetActive(false);
        police->CanEscape = c.window;
        police->TargetHealth = c.pressure;
        police->EscapeTrashold = 200;
        StepAt(30);
        EXPECT_EQ(helicopter->ActiveSelf(), c.called) << c.window << " " << c.pressure;
    }
}

// Under 20 km/h within 10 m of the aim point the pressure rises 80 a second until the player is
// busted; faster, or farther, it holds.
TEST_F(Pursuit, StandingStillBesideThePoliceRaisesThePressureEightyASecondUntilBusted) {
    police->CarMove();
    const float step = engine::Time::fixedDeltaTime();
    struct Case {
        float kmh, metres;
        bool rises;
    };
    for (Case c : std::vector<Case>{{0, 5, true}, {19.9f, 9.9f, true}, {20, 5, false}, {5, 10.1f, false}}) {
        police->TargetHealth = 100;
        StepAt(c.metres, c.kmh);
        EXPECT_NEAR(police->TargetHealth, c.rises ? 100 + 80 * step : 100.0f, 1e-3f) << c.kmh << " km/h, " << c.metres << " m";
    }
    police->TargetHealth = 0;
    int steps = 0;
    while (!police->BustedPlayer && steps < 1000) {
        StepAt(5, 0);
        ++steps;
    }
    EXPECT_TRUE(police->BustedPlayer);
    EXPECT_NEAR(steps * step, 1000 / 80.0f, 2 * step);
}

TEST_F(Pursuit, TheFinalDriveFallsFromFourToTwoWithThePressure) {
    police->CarMove();
    for (auto [pressure, ratio] : std::vector<std::pair<float, float>>{{0, 4}, {500, 3}, {1000, 2}}) {
        police->TargetHealth = pressure;
        StepAt(30);
        EXPECT_NEAR(FinalDrive(), ratio, 1e-4f) << pressure;
    }
}

TEST_F(Pursuit, ASecondStartKeepsThePressureButResetsTheTimers) {
    police->TargetHealth = 420;
    police->LastContactTimer = 7;
    police->EscapeTimer = 40;
    police->CanEscape = true;
    const float side = police->SideOffset;
    police->PoliceActivating(true);
    EXPECT_EQ(police->TargetHealth, 420.0f);
    EXPECT_EQ(police->LastContactTimer, 0.0f);
    EXPECT_EQ(police->EscapeTimer, 0.0f);
    EXPECT_FALSE(police->CanEscape);
    EXPECT_EQ(police->SideOffset, -side); // one more side switch, at once
    EXPECT_EQ(police->EscapeTrashold, 200.0f);

    // Ended and started again: a fresh pursuit from no pressure.
    police->PoliceActivating(false);
    police->PoliceActivating(true);
    EXPECT_EQ(police->TargetHealth, 0.0f);
}

TEST_F(Pursuit, TheAimPointSwitchesSidesEveryFiveSeconds) {
    std::vector<float> sides;
    for (int i = 0; i < 3; ++i) {
        sides.push_back(police->SideOffset);
        game.StepSeconds(5.0f);
    }
    EXPECT_EQ(sides, (std::vector<float>{-3, 3, -3}));
}

TEST_F(Pursuit, EscapingPaysTwelveHundredAndEndsThePursuit) {
    engine::PlayerPrefs::SetInt(ProfileKeys::TotalCoin, 1000);
    engine::PlayerPrefs::SetFloat(ProfileKeys::Xp, 100);
    police->CarMove();
    police->CanEscape = true;
    police->TargetHealth = 1;
    police->LastContactTimer = 11;
    Control().Helicopter->SetActive(true);
    StepAt(30);
    EXPECT_FALSE(police->Active());
    EXPECT_TRUE(Control().Helicopter->GetComponent<HelicopterControl>()->HelicopterDeactivate); // it flies off
    EXPECT_EQ(Int(ProfileKeys::TotalCoin), 2200);
    EXPECT_EQ(Float(ProfileKeys::Xp), 1300.0f);
    EXPECT_EQ(FinalDrive(), 4.0f);
    EXPECT_EQ(Control().PopupEarnedCoinCount, 1200);
    EXPECT_EQ(Control().LastPoliceTimer, 0.0f);
    EXPECT_TRUE(Ui().PoliceWarning->ActiveSelf());
    EXPECT_EQ(Ui().PoliceWarningText->text, Vantrel::LocalizeManager::Instance().Convert("ESCAPED"));
    // The banner goes 4 s later, the police car already gone.
    game.StepSeconds(4.1f);
    EXPECT_FALSE(Ui().PoliceWarning->ActiveSelf());
    EXPECT_FALSE(Control().Helicopter->ActiveSelf());
}

// +500 coins and experience, the level kept; at level 3 with 12000 experience then, the slider
// spans the level's range.
TEST_F(Pursuit, BustingPaysFiveHundredAndKeepsTheLevel) {
    engine::PlayerPrefs::SetInt(ProfileKeys::TotalCoin, 1000);
    engine::PlayerPrefs::SetFloat(ProfileKeys::Xp, 11500);
    engine::PlayerPrefs::SetInt(ProfileKeys::Level, 3);
    Control().Helicopter = engine::GameObject::Create("Helicopter");
    police->TargetHealth = 1001;
    police->CarMove();
    StepAt(30);
    ASSERT_TRUE(police->BustedPlayer);
    EXPECT_EQ(Int(ProfileKeys::TotalCoin), 1500);
    EXPECT_EQ(Float(ProfileKeys::Xp), 12000.0f);
    EXPECT_EQ(Int(ProfileKeys::Level), 3);
    EXPECT_EQ(Ui().LevelSlider->minValue, 11250.0f);
    EXPECT_EQ(Ui().LevelSlider->maxValue, 20000.0f);
    EXPECT_EQ(Ui().LevelSlider->Value(), 12000.0f);
    EXPECT_EQ(Ui().MissionStatusText->text, "BUSTED");
    EXPECT_TRUE(Ui().FinalPanel->ActiveSelf());
    EXPECT_FALSE(Ui().GameUiPanel->ActiveSelf());
    EXPECT_EQ(FinalDrive(), 4.0f);
    EXPECT_FALSE(Control().Helicopter->ActiveSelf()); // gone at once
}

// The busted panel takes the driving controls away with the car, and continue gives them back.
TEST_F(Pursuit, TheBustedPanelHidesTheDrivingControlsUntilContinue) {
    ASSERT_TRUE(Ui().ControllerPanel->ActiveInHierarchy());
    police->TargetHealth = 1001;
    police->CarMove();
    StepAt(30);
    ASSERT_TRUE(police->BustedPlayer);
    EXPECT_FALSE(Ui().ControllerPanel->ActiveInHierarchy());
    Ui().RaceFinishContinueButton();
    EXPECT_TRUE(Ui().ControllerPanel->ActiveInHierarchy());
}

// Through the busted sequence the police car stays by the stopped player with its light bar
// flashing, but pushes no more: it lets go of the throttle and brakes, and a touch adds no
// pressure and does not flash the picture, which keeps its colour until continue puts it back.
TEST_F(Pursuit, WhileBustedTheLightBarFlashesOnButThePoliceCarPushesNoMore) {
    police->TargetHealth = 1001;
    police->CarMove();
    StepAt(30);
    ASSERT_TRUE(police->BustedPlayer);
    const float saturation = police->ColorEffectPolice->saturation;
    std::set<bool> redSeen;
    for (int i = 0; i < 24; ++i) {
        game.StepSeconds(0.05f);
        const bool red = Shines(WornLook().LightBar[0]);
        EXPECT_NE(red, Shines(WornLook().LightBar[1])) << "one lamp at a time, step " << i;
        redSeen.insert(red);
    }
    EXPECT_EQ(redSeen.size(), 2u) << "both colours within a second";
    EXPECT_EQ(police->Car->gasInput, 0.0f);
    EXPECT_EQ(police->Car->brakeInput, 1.0f);

    const float pressure = police->TargetHealth;
    engine::Collision touch;
    touch.gameObject = &Car();
    police->OnCollisionEnter(touch);
    EXPECT_EQ(police->TargetHealth, pressure);
    EXPECT_EQ(police->ColorEffectPolice->saturation, saturation);
    game.StepSeconds(1.0f);
    EXPECT_EQ(police->ColorEffectPolice->saturation, saturation);

    Ui().RaceFinishContinueButton();
    EXPECT_FALSE(police->Active());
    EXPECT_EQ(police->ColorEffectPolice->saturation, 1.0f);
    EXPECT_FALSE(Shines(WornLook().LightBar[0]) || Shines(WornLook().LightBar[1]));
}
