// A street race drawn offscreen, in English and in Arabic, as a player meets it: the mission
// point ahead in the street, its ready panel, the race under way with its info block, and the
// result panel after a win and after a loss. The pictures land in $CITYDRIVE_SCREENSHOTS (or the
// test temporary folder) for people to look at; the test checks each panel's colours where the
// layouts put them.
#include "CityScreens.h"
#include "engine/assets/ObjectTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdSupport.h"
#include "game/missions/GameControl.h"
#include "game/missions/RacePoint.h"

#include <cstdio>
#include <string>

namespace {

using namespace screens;

const std::array<int, 3> kReadyGreen{40, 200, 100}, kFailedRed{225, 50, 62};

class MissionScreens : public CityScreens {
protected:
    MissionScreens() : CityScreens("mission") {}
    void SetUp() override { Open(1.0f); }

    // A street race whose point stands 30 m ahead of the car, with checkpoints on down the road.
    RacePoint& StreetRaceAhead() {
        engine::Transform& car = GameControl::instance->transform();
        const engine::Vec3 ahead = car.Forward(), at = car.Position() + ahead * 30.0f;
        auto place = [&](float metres) {
            const engine::Vec3 p = at + ahead * metres;
            char text[96];
            std::snprintf(text, sizeof text, "[%.3f, %.3f, %.3f]", p.x, p.y, p.z);
            return std::string(text);
        };
        const std::string tree = R"({"name": "Points", "children": [
            {"name": "Branch", "children": [
                {"name": "Point", "position": )" + place(0) + R"(,
                 "RacePoint": {"RacePointMode": "Sprint", "RaceId": 9101, "Reward": 1500, "TargetValue": 90,
                     "CheckPoints": ["/Checkpoints/0", "/Checkpoints/1", "/Checkpoints/2"],
                     "RaceModeSprite": "UI/Modes/ModeSprint"},
                 "children": [{"name": "Marker", "children": [{"name": "Ring", "MeshRenderer": {
                     "mesh": {"shape": "cylinder", "radius": 3, "height": 5, "segments": 32},
                     "material": {"shader": "Unlit", "color": [1, 0.7, 0.2, 0.45], "blend": "Transparent"}}}]}]}]},
            {"name": "Checkpoints", "children": [
                {"name": "0", "tag": "CheckPoint", "position": )" + place(0) + R"(},
                {"name": "1", "tag": "CheckPoint", "position": )" + place(60) + R"(},
                {"name": "2", "tag": "CheckPoint", "position": )" + place(120) + R"(}]}]})";
        engine::GameObject* root = engine::ObjectTree::Build(engine::Json::parse(tree), "mission screens");
        game.Step();
        return *root->transform().Find("Branch/Point")->gameObject().GetComponent<RacePoint>();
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
    bool Arabic() const { return std::string(GetParam()) == "ar"; }
};

} // namespace

TEST_P(MissionScreens, AStreetRaceFromItsPointToAWinAndALoss) {
    GameUiController& ui = *GameUiController::instance;
    RacePoint& point = StreetRaceAhead();
    Picture street = Shot("point");
    ExpectRich(street);

    point.EnterDescription(); // as the car standing in the point does
    point.PrepareToRace();
    game.StepSeconds(1.2f); // the screen fades in from black
    EXPECT_EQ(ui.RaceModeImage->sprite, "UI/Modes/ModeSprint");
    Picture ready = Shot("ready");
    ExpectRich(ready);
    EXPECT_TRUE(Near(ready, 0.5f, 0.78f, kReadyGreen, 60)) << "the ready button";

    ASSERT_TRUE(game.Press("RaceReadyButton"));
    game.StepSeconds(5.0f);
    EXPECT_TRUE(ui.RaceInfoPanel->ActiveInHierarchy());
    Picture race = Shot("race");
    ExpectRich(race);

    FinishIn(point, 75.4f);
    EXPECT_TRUE(ui.DoubleCoinButtonUi->ActiveSelf());
    Picture won = Shot("success");
    ExpectRich(won);
    EXPECT_TRUE(Near(won, 0.35f, 0.2f, kReadyGreen, 70)) << "the success ribbon";
    Continue();

    game.StepSeconds(6.2f);
    point.PrepareToRace();
    game.StepSeconds(0.5f);
    ASSERT_TRUE(game.Press("RaceReadyButton"));
    game.StepSeconds(4.5f);
    FinishIn(point, 95);
    Picture lost = Shot("failure");
    ExpectRich(lost);
    EXPECT_TRUE(Near(lost, 0.35f, 0.2f, kFailedRed, 70)) << "the failure ribbon";
    Continue();
}

INSTANTIATE_TEST_SUITE_P(Languages, MissionScreens, ::testing::Values("en", "ar"));
