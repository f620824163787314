// A street race against the rivals and a cop chase under the helicopter, drawn offscreen as a
// player meets them on the city's own mission points. The pictures land in
// $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people to look at; the test checks
// that each is a real picture with the rivals in front of the driving camera, and takes it from
// a little above and behind the player's car.
#include "engine/vehicle/ChaseCamera.h"
#include "game/garage/GarageController.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/GameControl.h"
#include "game/missions/HelicopterControl.h"
#include "game/missions/RacePoint.h"
#include "game/ui/GameUiController.h"
#include "game/vehicle/CarAssistant.h"
#include "game/world/WeatherSystem.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace screens;
using Mode = RacePoint::Mode;

class RivalsScreens : public ::testing::Test {
protected:
    void SetUp() override {
        game.Load(1);
        GameUiController::instance->PhoneMessagesBack();
        GameUiController::instance->PhoneCloseButton();
        game.Step();
    }
    Picture Shot(const std::string& name) { return Shoot(game, ShotFolder("rivals-screens") / (name + ".png")); }
    RacePoint& Start(Mode mode) {
        RacePoint* point = nullptr;
        for (RacePoint* p : GameControl::instance->RacePointParent->GetComponentsInChildren<RacePoint>(true))
            if (p->RacePointMode == mode && !point) point = p;
        EXPECT_TRUE(point);
        point->PrepareToRace();
        game.Step();
        GameUiController::instance->RaceReadyButton();
        while (point->CountDown > -0.5f) game.Step();
        point->LastCheckpointContactTimer = -1;
        return *point;
    }
    // Whether the point is in front of the driving camera, inside its picture.
    static bool InView(const engine::Vec3& p) {
        const auto& camera = GameUiController::instance->GameCamera->transform();
        const engine::Vec3 d = p - camera.Position();
        const float ahead = glm::dot(d, camera.Forward());
        return ahead > 0 && std::abs(glm::dot(d, camera.Right())) < ahead * 0.9f;
    }

    // For the picture: the driving camera raised behind the player's car, looking at the point;
    // nothing: back behind the car.
    void Overlook(std::optional<engine::Vec3> at) {
        engine::GameObject& camera = *GameUiController::instance->GameCamera;
        camera.GetComponent<engine::ChaseCamera>()->SetEnabled(!at);
        if (!at) return;
        const engine::Transform& car = GameControl::instance->transform();
        camera.transform().SetPosition(car.Position() - car.Forward() * 12.0f + engine::Vec3(0, 8, 0));
        camera.transform().LookAt(*at);
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_F(RivalsScreens, AStreetRaceWithTheRivalsAheadAndACopChaseUnderTheHelicopter) {
    while (WeatherSystem::instance->CurrentName() != "Clear") WeatherSystem::instance->GoNextWeather();
    RacePoint& race = Start(Mode::Sprint);
    game.StepSeconds(2); // the player waits; the rivals pull away
    int seen = 0;
    engine::Vec3 middle(0.0f);
    for (const auto& racer : GameControl::instance->RacerAi) {
        seen += InView(racer->CarObject->transform().Position());
        middle += racer->CarObject->transform().Position() / 3.0f;
    }
    EXPECT_EQ(seen, 3) << "the rivals drive off ahead of the player";
    Overlook(middle);
    Shot("street-race-rivals");
    Overlook({});
    GameUiController::instance->CancelMission = true;
    game.Step();
    ASSERT_TRUE(race.FinishRace);
    GameUiController::instance->RaceFinishContinueButton();
    if (GameUiController::instance->IsPlayerInGarage) GameUiController::instance->OpenGame();

    while (WeatherSystem::instance->CurrentName() != "Night") WeatherSystem::instance->GoNextWeather();
    RacePoint& chase = Start(Mode::CopChase);
    AiPlayerControl& offender = *AiPlayerControl::instance;
    chase.CatchScore = 41; // close enough for long enough: the helicopter comes
    game.StepSeconds(0.5f);
    engine::GameObject& helicopter = *GameControl::instance->Helicopter;
    ASSERT_TRUE(helicopter.ActiveSelf());
    // Already over the offender, where it flies to.
    const engine::Transform& station = helicopter.GetComponent<HelicopterControl>()->NewPosition->transform();
    helicopter.transform().SetPositionAndRotation(station.Position(), station.Rotation());
    game.Step();
    EXPECT_TRUE(InView(offender.transform().Position()));
    Overlook(offender.transform().Position());
    Shot("cop-chase-helicopter");
}
