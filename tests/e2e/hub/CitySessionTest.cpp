// A new player's first drive, played on the real scenes: the first car bought in the garage (which
// makes the profile the player's own), out with DRIVE, two kilometres through the city, the pause
// menu's settings, back into the garage through its entrance; then a restart.
#include "engine/core/WorldOrigin.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/DriveControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/scene/CityScene.h"
#include "game/ui/GameUiController.h"
#include "game/world/CityLoader.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Drives the car along the road network's centre lines (city coordinates) at town speed: waypoint
// after waypoint, and at a junction onto the road that goes on most nearly straight.
class RoadFollower {
public:
    RoadFollower(const CityData& city, engine::VehicleController& car) : city_(city), car_(car) {
        // Junctions name their roads, so names are mapped to positions in city.roads. The junction
        // map holds pointers into the city, which must outlive the follower and stay unchanged.
        for (size_t r = 0; r < city.roads.size(); ++r) roadIndex_[city.roads[r].name] = static_cast<int>(r);
        for (const JunctionData& j : city.junctions) junctions_[j.name] = &j;
        // The nearest waypoint, heading the way the car faces.
        float best = 1e9f;
        // Waypoints are in city coordinates, so the car's engine position is converted before
        // distances are compared.
        const engine::Vec3 p = engine::WorldOrigin::ToCity(car.transform().Position());
        for (size_t r = 0; r < city.roads.size(); ++r)
            for (size_t i = 0; i < city.roads[r].waypoints.size(); ++i)
                if (float d = glm::distance(p, city.roads[r].waypoints[i]); d < best) {
                    best = d;
                    road_ = static_cast<int>(r);
                    index_ = static_cast<int>(i);
                }
        const auto& w = Road().waypoints;
        // The last waypoint has no successor, so its predecessor serves as the neighbour. This
        // needs a road of at least two waypoints.
        const int next = index_ + 1 < static_cast<int>(w.size()) ? index_ + 1 : index_ - 1;
        // The sign of the dot product tells whether the car faces that neighbour. At index 4 with
        // neighbour 5 behind the car, the step is -1; at the last index 9, facing neighbour 8, it
        // is also -1.
        step_ = glm::dot(w[static_cast<size_t>(next)] - w[static_cast<size_t>(index_)], car.transform().Forward()) >= 0
                    ? (next > index_ ? 1 : -1)
                    : (next > index_ ? -1 : 1);
    }

    // This frame's pedals and steering.
    void Drive() {
        // Waypoints nearer than 7 are passed, several in one frame if they lie close together.
        // Height is ignored, so a difference between car and waypoint cannot hold the car up.
        const engine::Vec3 p = engine::WorldOrigin::ToCity(car_.transform().Position());
        while (glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(Target().x, Target().z)) < 7.0f) Advance();
        // In the car's own frame z is ahead and x is sideways, so the angle is 0 for a target
        // straight ahead and takes its sign from the side.
        engine::Vec3 local = car_.transform().InverseTransformPoint(engine::WorldOrigin::FromCity(Target()));
        float angle = glm::degrees(std::atan2(local.x, local.z));
        // Steering grows with the angle and reaches full lock at 25 degrees: 10 degrees gives 0.4,
        // while 45 gives 1.8, clamped to 1.
        car_.steerInput = std::clamp(angle / 25.0f, -1.0f, 1.0f);
        const bool sharp = std::abs(angle) > 40.0f;
        // Between the wanted speed and 10 above it neither pedal is pressed, which keeps gas and
        // brake from alternating. On a straight the car accelerates below 55, coasts to 65 and
        // brakes beyond.
        const float wanted = sharp ? 25.0f : 55.0f;
        car_.gasInput = car_.Speed() < wanted ? 1.0f : 0.0f;
        car_.brakeInput = car_.Speed() > wanted + 10.0f ? 1.0f : 0.0f;
        car_.handbrakeInput = 0.0f;
    }

private:
    const RoadData& Road() const { return city_.roads[static_cast<size_t>(road_)]; }
    engine::Vec3 Target() const { return Road().waypoints[static_cast<size_t>(index_)]; }

    // Moves the target one waypoint on, or past a road's end onto another road, whose joining end
    // becomes the next target.
    void Advance() {
        const int last = static_cast<int>(Road().waypoints.size()) - 1;
        if (index_ + step_ >= 0 && index_ + step_ <= last) {
            index_ += step_;
            return;
        }
        const std::optional<RoadEndData>& end = step_ > 0 ? Road().last : Road().first;
        // The direction of the stretch just driven, from the waypoint before up to the road's end.
        const engine::Vec3 heading = Target() - Road().waypoints[static_cast<size_t>(std::clamp(index_ - step_, 0, last))];
        auto j = end ? junctions_.find(end->junction) : junctions_.end();
        if (j == junctions_.end()) { // a dead end: back the way it came
            // The target stays on the end waypoint. Drive's loop finds it still within reach and
            // calls again, which then moves one waypoint back.
            step_ = -step_;
            return;
        }
        // Dot products of unit vectors lie between -1 and 1, so the first road compared is
        // accepted whatever its angle.
        float straightest = -2.0f;
        for (const RoadEndRef& ref : j->second->connectPoints) {
            const int r = roadIndex_.at(ref.road);
            if (r == road_) continue;
            const RoadData& road = city_.roads[static_cast<size_t>(r)];
            const bool fromFirst = ref.end == RoadEnd::First;
            const auto& w = road.waypoints;
            // Points from the junction into the road, whichever of its ends touches the junction.
            // Both forms read two waypoints.
            engine::Vec3 away = fromFirst ? w[1] - w[0] : w[w.size() - 2] - w.back();
            // Straight on gives 1, a 60 degree bend 0.5 and a right-angled turn 0, so the bend
            // beats the turn.
            float straight = glm::dot(glm::normalize(away), glm::normalize(heading));
            if (straight > straightest) {
                straightest = straight;
                road_ = r;
                // A road of 12 waypoints joined at its last end is entered at index 11 with step
                // -1, and one joined at its first end at index 0 with step 1.
                index_ = fromFirst ? 0 : static_cast<int>(w.size()) - 1;
                step_ = fromFirst ? 1 : -1;
            }
        }
    }

    const CityData& city_;
    engine::VehicleController& car_;
    std::map<std::string, int> roadIndex_;
    std::map<std::string, const JunctionData*> junctions_;
    int road_ = 0, index_ = 0, step_ = 1;
};

// Starts from scene 0 and waits for it to hand over to scene 1. A failed ASSERT here leaves Boot
// only, not the calling test.
void Boot(SceneHarness& game) {
    game.Load(0);
    game.StepSeconds(2.1f);
    ASSERT_EQ(game.Scene(), 1);
    game.Step();
    ASSERT_TRUE(GameUiController::instance);
}

} // namespace

TEST(CitySession, DriveTwoKilometresChangeTheSettingsAndComeBackToTheGarage) {
    TestProfile profile;
    CityData city;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), city, error)) << error;
    {
        // The enclosing block destroys this first game before the profile is reopened and a second
        // game starts.
        SceneHarness game;
        Boot(game);
        GameUiController& ui = *GameUiController::instance;
        EXPECT_FALSE(ui.IsPlayerInGarage) << "the game opens in the city";
        ASSERT_TRUE(game.Press("BackToGarageButton"));
        EXPECT_TRUE(ui.IsPlayerInGarage);
        ASSERT_TRUE(game.Press("GarageMenuButton"));
        ASSERT_TRUE(game.Press("CarRightButton"));
        ASSERT_TRUE(game.Press("GarageBuyButton"));
        game.StepSeconds(6.2f); // the new car's presentation ends in the city
        ASSERT_TRUE(engine::PlayerPrefs::HasKey("FIRST OPEN 1"));
        ASSERT_TRUE(game.Press("BackToGarageButton"));
        ASSERT_TRUE(game.Press("DriveButton"));
        EXPECT_FALSE(ui.IsPlayerInGarage);
        game.StepSeconds(1.0f);

        // Two kilometres along the streets.
        auto* car = game.Find<engine::VehicleController>("PlayerCar");
        car->playerControlled = false; // the follower drives
        RoadFollower follower(city, *car);
        float driven = 0;
        engine::Vec3 last = engine::WorldOrigin::ToCity(car->transform().Position());
        // The cap is 14400 frames, four minutes at 60 frames a second, so a stuck car ends the
        // loop and fails the distance check instead of hanging the test.
        for (int frame = 0; frame < 60 * 240 && driven < 2000.0f; ++frame) {
            follower.Drive();
            game.Step();
            const engine::Vec3 p = engine::WorldOrigin::ToCity(car->transform().Position());
            // Adds up the path frame by frame, so bends and turning back count too. City
            // coordinates keep a shift of the world origin from being counted as driving.
            driven += glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(last.x, last.z));
            last = p;
        }
        EXPECT_GE(driven, 2000.0f);
        EXPECT_FALSE(ui.IsPlayerInGarage);
        // The y of the up vector is the cosine of the tilt, so 0.8 allows about 37 degrees.
        EXPECT_GT(car->transform().Up().y, 0.8f) << "still on its wheels";
        car->playerControlled = true;

        // The pause menu: high quality, the steering wheel.
        ASSERT_TRUE(game.Press("PauseButton"));
        ASSERT_TRUE(game.Press("HighQualityButton"));
        ASSERT_TRUE(game.Press("WheelControlButton"));
        ASSERT_TRUE(game.Press("ResumeButton"));
        EXPECT_EQ(engine::DriveControls::Scheme(), engine::TouchScheme::SteeringWheel);
        EXPECT_EQ(game.Window().TargetFrameRate(), 120);

        // In through the garage's entrance.
        engine::Transform& entrance = game.Find("Garage Entrance")->transform();
        // The car starts 25 short of the entrance, slightly raised and facing through it. At 15
        // per second it needs about 1.7 seconds, or 100 frames at 60 a second, well within the 300
        // allowed below.
        car->transform().SetPosition(entrance.Position() - entrance.Forward() * 25.0f + engine::Vec3(0.0f, 0.6f, 0.0f));
        car->transform().SetRotation(entrance.Rotation());
        car->Body()->SetVelocity(entrance.Forward() * 15.0f);
        for (int i = 0; i < 300 && !ui.IsPlayerInGarage; ++i) game.Step();
        EXPECT_TRUE(ui.IsPlayerInGarage);
        game.StepSeconds(2.0f);
        // Entering must also have moved the car to the garage model, not just changed the flag.
        EXPECT_LT(glm::distance(car->transform().Position(), game.Find("GarageModel")->transform().Position()), 1.0f);
        EXPECT_TRUE(game.IsShown("MainMenuPanel"));
    }

    // The next start re-applies what the player chose.
    profile.Reopen();
    // The scheme is static and outlasts the first game. Resetting it means the steering wheel
    // found below was set again by the new start.
    engine::DriveControls::SetScheme(engine::TouchScheme::Buttons);
    SceneHarness game;
    Boot(game);
    // The saved forms of the two menu choices, 2 for high quality and 1 for the steering wheel.
    // The checks after them show that the values were also applied.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("QUALITY"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CONTROL"), 1);
    EXPECT_EQ(engine::DriveControls::Scheme(), engine::TouchScheme::SteeringWheel);
    EXPECT_EQ(game.Window().TargetFrameRate(), 120);
    // This renderer belongs to the second engine, so nothing carried over from the first game can
    // satisfy the check.
    EXPECT_FLOAT_EQ(game.Engine().GetSystem<engine::Renderer>()->Settings().lodBias, 2.3f);
}
