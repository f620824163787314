// A street race of the city drawn offscreen, in English and in Arabic, as a player meets it: the
// mission point ahead in the street, its ready panel, the race under way with its info block and
// the arrow, and the result panel after a win and after a loss. The pictures land in
// $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people to look at; the test checks
// each panel's colours where the layouts put them.
#include "CityScreens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdSupport.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"
#include "game/world/TrafficControl.h"

#include <stdexcept>
#include <string>

namespace {

using namespace screens;

const std::array<int, 3> kReadyGreen{40, 200, 100}, kFailedRed{225, 50, 62};

class MissionScreens : public CityScreens {
protected:
    MissionScreens() : CityScreens("mission") {}
    void SetUp() override { Open(1.0f); }

    // The city's first street race.
    RacePoint& StreetRace() {
        for (const auto& o : game.Engine().Objects())
            if (auto* point = o->GetComponent<RacePoint>(); point && point->RacePointMode == RacePoint::Mode::Sprint) return *point;
        throw std::runtime_error("the city has no street race");
    }
    // The car put down on the road that far before the point, facing along it, turned by so many
    // degrees.
    void CarBefore(RacePoint& point, float metres, float turn = 0) {
        engine::GameObject* spot = engine::GameObject::Create("Spot");
        spot->transform().SetPositionAndRotation(point.transform().Position() - point.transform().Forward() * metres,
                                                 engine::AngleAxis(turn, engine::kUp) * point.transform().Rotation());
        GameControl::instance->SpawnPlayer(spot->transform());
        engine::Destroy(spot);
    }
    // The last checkpoint crossed with that many seconds on the clock.
    void FinishIn(RacePoint& point, float seconds) {
        point.LeftTime = seconds;
        game.Step(); // the result's score line is the last frame's
        while (!point.FinishRace) point.NextCheckpoint();
        game.StepSeconds(2.2f); // the panel fades in over two seconds
    }
    void Continue() {
        AdSupport::instance->LastRaceRewardedWatch = true;
        game.StepSeconds(2.0f); // the continue button takes taps after four seconds
        ASSERT_TRUE(game.Press("RaceFinishContinueButton"));
        if (GameUiController::instance->IsPlayerInGarage) GameUiController::instance->OpenGame();
    }
};

} // namespace

TEST_P(MissionScreens, AStreetRaceFromItsPointToAWinAndALoss) {
    GameUiController& ui = *GameUiController::instance;
    RacePoint& point = StreetRace();
    // The street cleared of traffic for the picture, as the mission clears it after.
    engine::GameObject& traffic = *TrafficControl::instance->AllTrafficCarsParent;
    traffic.SetActive(false);
    CarBefore(point, 22, -18); // the marker beside the car, not behind it
    game.StepSeconds(1.5f);    // the spawn's flash fades
    Picture street = Shot("point");
    ExpectRich(street);
    traffic.SetActive(true);

    // Stopped in the point, the mission is accepted after two seconds.
    CarBefore(point, 0);
    game.StepSeconds(3.0f);
    ASSERT_TRUE(point.RaceAccept);
    game.StepSeconds(0.5f); // the screen fades in from black
    EXPECT_EQ(ui.RaceModeImage->sprite, "UI/Modes/ModeSprint");
    Picture ready = Shot("ready");
    ExpectRich(ready);
    EXPECT_TRUE(Near(ready, 0.42f, 0.74f, kReadyGreen, 60)) << "the ready button";

    ASSERT_TRUE(game.Press("RaceReadyButton"));
    game.StepSeconds(4.0f);
    Accelerate(3.0f);
    EXPECT_TRUE(ui.RaceInfoPanel->ActiveInHierarchy());
    ASSERT_TRUE(GameControl::instance->ArrowNavigator);
    EXPECT_TRUE(GameControl::instance->ArrowNavigator->ActiveInHierarchy()) << "the arrow points the way";
    Picture race = Shot("race");
    ExpectRich(race);

    FinishIn(point, point.TargetValue - 15);
    EXPECT_TRUE(ui.DoubleCoinButtonUi->ActiveSelf());
    Picture won = Shot("success");
    ExpectRich(won);
    EXPECT_TRUE(Near(won, 0.35f, 0.2f, kReadyGreen, 70)) << "the success ribbon";
    Continue();

    game.StepSeconds(6.2f);
    CarBefore(point, 0);
    game.StepSeconds(3.5f);
    ASSERT_TRUE(point.RaceAccept);
    ASSERT_TRUE(game.Press("RaceReadyButton"));
    game.StepSeconds(4.5f);
    FinishIn(point, point.TargetValue + 5);
    Picture lost = Shot("failure");
    ExpectRich(lost);
    EXPECT_TRUE(Near(lost, 0.35f, 0.2f, kFailedRed, 70)) << "the failure ribbon";
    Continue();
}

INSTANTIATE_TEST_SUITE_P(Languages, MissionScreens, ::testing::Values("en", "ar"));
