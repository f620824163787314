// The living city drawn offscreen: every weather preset from the driving view, and a pedestrian
// knocked down in front of the car. The pictures land in $CITYDRIVE_SCREENSHOTS (or the test
// temporary folder) for people to look at; the test checks that each is a real picture and that
// the night is darker than the clear day.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/missions/GameControl.h"
#include "game/ui/GameUiController.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/WeatherSystem.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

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
    Picture Shot(const std::string& name) {
        fs::path file = ShotFolder("city-life") / ("city-" + name + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        ExpectRich(p);
        return p;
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
        game.StepSeconds(0.4f); // the rain reaches the ground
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
