// The living city drawn offscreen: a busy avenue and a junction by day, every weather preset from
// the driving view, and a pedestrian knocked down in front of the car. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test
// temporary folder) for people to look at; the test checks that each is a real picture and that
// the night is darker than the clear day.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/WorldOrigin.h"
#include "game/missions/GameControl.h"
#include "game/scene/CityScene.h"
#include "game/ui/GameUiController.h"
#include "game/world/PedestrianControl.h"
#include "game/world/CityLoader.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/WeatherSystem.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace screens;

double MeanBrightness(const Picture& p) {
    double sum = 0;
    for (uint8_t v : p.rgb) sum += v;
    return sum / static_cast<double>(p.rgb.size());
}

class CityLifeScreens : public ::testing::Test {
protected:
    void SetUp() override {
        game.Load(1);
        // A fresh profile opens on the introduction on the phone; these pictures are the city's.
        GameUiController::instance->PhoneMessagesBack();
        GameUiController::instance->PhoneCloseButton();
        game.StepSeconds(1.5f);
        ASSERT_TRUE(WeatherSystem::instance && PedestrianSidewalkControl::instance && GameControl::instance);
    }
    Picture Shot(const std::string& name) { return Shoot(game, ShotFolder("city-life") / ("city-" + name + ".png")); }

    // The car set down at a city position facing another, and given time for the traffic and the
    // sidewalks around it to fill.
    void DriveTo(const engine::Vec3& at, const engine::Vec3& toward) {
        const float heading = std::atan2(toward.x - at.x, toward.z - at.z) * engine::Mathf::Rad2Deg;
        engine::GameObject* spot = engine::GameObject::Create("Picture spot");
        spot->transform().SetPositionAndRotation(engine::WorldOrigin::FromCity(at), engine::EulerToQuat({0, heading, 0}));
        GameControl::instance->SpawnPlayer(spot->transform());
        game.StepSeconds(4.0f);
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_F(CityLifeScreens, EveryWeatherAndAKnockedDownPedestrian) {
    WeatherSystem& weather = *WeatherSystem::instance;
    std::map<std::string, double> brightness;
    for (size_t i = 0; i < weather.WeatherMode.size(); ++i) {
        weather.GoNextWeather();
        // The rain reaches the ground, or the last preset's drops (1.5 s at most) have fallen.
        game.StepSeconds(1.6f);
        brightness[weather.CurrentName()] = MeanBrightness(Shot("weather-" + weather.CurrentName()));
    }
    ASSERT_TRUE(brightness.count("Clear") && brightness.count("Night"));
    EXPECT_LT(brightness["Night"], brightness["Clear"] * 0.7);

    while (weather.CurrentName() != "Clear") weather.GoNextWeather();
    engine::GameObject& figure = *PedestrianSidewalkControl::instance->Pedestrians[0];
    auto& walker = *figure.GetComponent<PedestrianControl>();
    walker.isDeathStatusChange(true);
    // The car 9 m behind it and 3 m to its left, facing the way it walked, so that the car does
    // not hide it from the chase camera.
    engine::GameObject* behind = engine::GameObject::Create("Behind the pedestrian");
    const engine::Vec3 ahead = figure.transform().Forward(), side = figure.transform().Right();
    behind->transform().SetPositionAndRotation(figure.transform().Position() - ahead * 9.0f - side * 3.0f,
                                               figure.transform().Rotation());
    GameControl::instance->SpawnPlayer(behind->transform());
    game.StepSeconds(1.0f);
    EXPECT_EQ(figure.GetComponent<engine::Animator>()->CurrentState(), "KnockedDown");
    Shot("pedestrian-down");
}

TEST_F(CityLifeScreens, ABusyAvenueAndAJunctionByDay) {
    CityData city;
    std::string error;
    ASSERT_TRUE(LoadCity(CityFile().string(), city, error)) << error;
    const RoadData* avenue = nullptr;
    for (const RoadData& r : city.roads)
        if (r.kind == RoadKind::Avenue && r.waypoints.size() >= 6 && !avenue) avenue = &r;
    ASSERT_TRUE(avenue);
    // Halfway along on the centre line, between the two directions' traffic, on a clear day.
    while (WeatherSystem::instance->CurrentName() != "Clear") WeatherSystem::instance->GoNextWeather();
    const size_t k = avenue->waypoints.size() / 2;
    DriveTo(avenue->waypoints[k], avenue->waypoints[k + 1]);
    Shot("avenue");

    // A crossing of four roads or more, from 30 m up one of them.
    const JunctionData* crossing = nullptr;
    for (const JunctionData& j : city.junctions)
        if (j.connectPoints.size() >= 4 && !crossing) crossing = &j;
    ASSERT_TRUE(crossing);
    for (const RoadData& r : city.roads) {
        if (r.waypoints.size() < 2 || glm::distance(r.waypoints.front(), crossing->position) > 30) continue;
        const engine::Vec3 along = glm::normalize(r.waypoints[1] - r.waypoints[0]);
        DriveTo(crossing->position + along * 30.0f, crossing->position);
        break;
    }
    Shot("junction");
}
