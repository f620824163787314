#pragma once
// The city view's screens drawn offscreen, in the language of the test's parameter ("en", "ar"):
// the main scene on a fresh profile with the introduction put away and the weather clear, so the
// pictures do not depend on the random start. Shot() writes one to $CITYDRIVE_SCREENSHOTS (or the
// test temporary folder) as <prefix>-<screen>-<language>.png and reads it back.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/GameUiController.h"
#include "game/world/WeatherSystem.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <string>

class CityScreens : public ::testing::TestWithParam<const char*> {
protected:
    explicit CityScreens(std::string prefix) : prefix_(std::move(prefix)) {}

    void Open(float settleSeconds) {
        // "Selected Language" is the position in the offered list: English 0, Arabic 2.
        engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
        game.Load(1);
        // A fresh profile opens on the introduction on the phone; these screens are the city's.
        GameUiController::instance->PhoneMessagesBack();
        GameUiController::instance->PhoneCloseButton();
        // The first preset is the clear one.
        WeatherSystem& weather = *WeatherSystem::instance;
        weather.SelectedWeather = static_cast<int>(weather.WeatherMode.size()) - 1;
        weather.GoNextWeather();
        game.StepSeconds(settleSeconds);
    }
    // A thumb high on the dosed gas pedal (full gas) for a while.
    void Accelerate(float seconds) {
        engine::Rect pedal = game.Find("Gas")->GetComponent<engine::RectTransform>()->ScreenBounds();
        engine::Vec2 thumb(pedal.min.x + (pedal.max.x - pedal.min.x) * 0.5f, pedal.min.y + (pedal.max.y - pedal.min.y) * 0.9f);
        engine::UiEventSystem& events = engine::UiSystem::Of(game.Engine()).Events();
        events.PointerDown(1, thumb);
        game.StepSeconds(seconds);
        events.PointerUp(1, thumb);
    }
    screens::Picture Shot(const std::string& screen) {
        std::filesystem::path file = screens::ShotFolder(prefix_ + "-screens") / (prefix_ + "-" + screen + "-" + GetParam() + ".png");
        std::filesystem::remove(file);
        game.Screenshot(file.string());
        screens::Picture p = screens::Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};

private:
    std::string prefix_;
};
