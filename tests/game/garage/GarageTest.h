#pragma once
// The real main scene, headless, on a fresh profile: the garage as the player meets it.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text3D.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/GarageController.h"
#include "game/localization/LocalizeManager.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

class GarageTest : public ::testing::Test {
protected:
    // Starts the main scene with the profile as the test left it (a previous run's) and enters
    // the garage, on the store, as its entrance in the city does.
    void Open() {
        game.Load(1);
        game.Step();
        ASSERT_TRUE(GarageController::instance) << "the main scene has no garage";
        ASSERT_TRUE(GameUiController::instance) << "the main scene has no UI hub";
        GameUiController::instance->OpenGarage();
        game.Step();
    }

    GarageController& Garage() { return *GarageController::instance; }
    CarAndUpgrades& Car() { return *CarAndUpgrades::instance; }
    static int Int(const std::string& key) { return engine::PlayerPrefs::GetInt(key); }
    static void SetInt(const std::string& key, int value) { engine::PlayerPrefs::SetInt(key, value); }
    static bool Has(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }

    std::string Text(const char* label) {
        auto* l = game.Find<engine::Label>(label);
        return l ? l->text : "<no label " + std::string(label) + ">";
    }
    float Fill(const char* image) {
        auto* i = game.Find<engine::Image>(image);
        return i ? i->fillAmount : -1.0f;
    }
    // The title shown: its colour and its text.
    std::string Title() {
        bool white = game.IsShown("GarageTitleWhite"), green = game.IsShown("GarageTitleGreen");
        if (white == green) return "<white and green both " + std::string(white ? "shown>" : "hidden>");
        engine::Text3D* t = (white ? Garage().GarageTitleText_White : Garage().GarageTitleText_Green).get();
        return std::string(white ? "white " : "green ") + t->text;
    }
    static std::string Word(const char* wordId) { return Vantrel::LocalizeManager::Instance().Convert(wordId); }

    TestProfile profile;
    SceneHarness game;
};
