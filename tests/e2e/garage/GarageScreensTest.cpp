// The garage's screens drawn offscreen, in English and in Arabic: the main menu, the car browser,
// the tuning screen and the paint, wheel, skin and camber panels. The pictures land in
// $CITYDRIVE_SCREENSHOTS (or the test temporary folder) for people to look at; the test checks that
// each is a real picture, that the screen's own controls are the ones on top and drawn in their colours where the layout puts them
// (the wrong panel, or one covered by another, fails), and that Arabic shows the screens mirrored.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/GameUiController.h"
#include "support/SceneHarness.h"
#include "support/ScreenPicture.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace screens;

// The child of that name somewhere under an object.
engine::GameObject* Under(engine::GameObject* object, std::string_view name) {
    for (engine::Transform* child : object ? object->transform().Children() : std::vector<engine::Transform*>{}) {
        if (child->gameObject().Name() == name) return &child->gameObject();
        if (engine::GameObject* found = Under(&child->gameObject(), name)) return found;
    }
    return nullptr;
}

class GarageScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // "Selected Language" is the position in the offered list: English 0, Arabic 2.
        engine::PlayerPrefs::SetInt("Selected Language", std::string(GetParam()) == "ar" ? 2 : 0);
        game.Load(1);
        GameUiController::instance->OpenGarage();
        game.StepSeconds(1.5f);
    }
    Picture Shot(const std::string& screen) {
        fs::path file = ShotFolder("garage-screens") / ("garage-" + screen + "-" + GetParam() + ".png");
        fs::remove(file);
        game.Screenshot(file.string());
        Picture p = Read(file);
        EXPECT_EQ(p.width, 1280) << file;
        return p;
    }
    bool Arabic() const { return std::string(GetParam()) == "ar"; }
    engine::Vec2 Screen() { return engine::UiSystem::Of(game.Engine()).ScreenSize(); }
    // A point of an element's rect (fractions from its left and bottom edges) in screen pixels.
    engine::Vec2 PointOf(const engine::GameObject& o, float fx = 0.5f, float fy = 0.5f) {
        const engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenBounds();
        return r.min + r.Size() * engine::Vec2(fx, fy);
    }
    // The element is shown and on screen, and a tap on it would reach it: the topmost graphic that
    // catches touches at its centre is the element's own or one of its children's.
    void ExpectOnTop(std::string_view name) {
        SCOPED_TRACE(std::string(name));
        engine::GameObject* o = game.Find(name);
        ASSERT_TRUE(o && o->ActiveInHierarchy()) << "shown";
        const engine::Vec2 at = PointOf(*o), screen = Screen();
        ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < screen.x && at.y < screen.y) << "on screen";
        const engine::Graphic* hit = engine::UiSystem::Of(game.Engine()).HitTest(at);
        ASSERT_NE(hit, nullptr);
        bool own = false;
        for (const engine::Transform* t = &hit->transform(); t && !own; t = t->Parent()) own = &t->gameObject() == o;
        EXPECT_TRUE(own) << "covered by '" << hit->gameObject().Name() << "'";
    }
    // The picture shows the element's image colour at that point of it.
    void ExpectDrawn(const Picture& p, engine::GameObject* o, float fx = 0.5f, float fy = 0.5f) {
        ASSERT_NE(o, nullptr);
        SCOPED_TRACE(o->Name());
        const engine::Vec4 c = o->GetComponent<engine::Image>()->color;
        const engine::Vec2 at = PointOf(*o, fx, fy) / Screen();
        const auto seen = p.At(int(at.x * float(p.width)), int((1.0f - at.y) * float(p.height)));
        const std::array<int, 3> want{int(c.r * 255), int(c.g * 255), int(c.b * 255)};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], want[i], 40) << "channel " << i;
    }
    // Mirrored in Arabic: the element's centre lies in the half of the screen the language reads from.
    void ExpectOnStartSide(std::string_view name) {
        const float x = PointOf(*game.Find(name)).x / Screen().x;
        if (Arabic())
            EXPECT_GT(x, 0.5f) << name << " is on the right in Arabic";
        else
            EXPECT_LT(x, 0.5f) << name << " is on the left";
    }

    TestProfile profile;
    SceneHarness game{SceneHarness::Options{1280, 720, 7, true}};
};

} // namespace

TEST_P(GarageScreens, MainMenuBrowserTuningAndPaint) {
    Picture menu = Shot("menu");
    ASSERT_EQ(menu.height, 720);
    ExpectRich(menu);
    ExpectOnTop("DriveButton");
    ExpectDrawn(menu, game.Find("DriveButton"), 0.1f);
    ExpectOnTop("GarageMenuButton");

    ASSERT_TRUE(game.Press("GarageMenuButton"));
    ASSERT_TRUE(game.Press("CarRightButton"));
    game.StepSeconds(1.0f);
    Picture browser = Shot("browser");
    ExpectRich(browser);
    EXPECT_FALSE(game.IsShown("MainMenuPanel"));
    ExpectOnTop("GarageBuyButton");
    ExpectDrawn(browser, game.Find("GarageBuyButton"), 0.1f);
    ExpectOnTop("GarageBackButton");
    ExpectOnStartSide("GarageBackButton");
    ExpectOnStartSide("CarInfoCard");

    ASSERT_TRUE(game.Press("GarageBackButton"));
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    ASSERT_TRUE(game.Press("TuningHubButton"));
    ASSERT_TRUE(game.Press("SpeedUpgadeButton"));
    game.StepSeconds(1.5f);
    Picture tuning = Shot("tuning");
    ExpectRich(tuning);
    EXPECT_FALSE(game.IsShown("PaintPanel"));
    for (const char* button : {"SpeedUpgadeButton", "EcuUpgadeButton", "TuningBackButton"}) ExpectOnTop(button);
    ExpectDrawn(tuning, game.Find("SpeedUpgadeButton"), 0.1f);
    EXPECT_TRUE(game.IsShown("SpeedLevel1"));
    ExpectDrawn(tuning, game.Find("SpeedLevel1"));
    ExpectOnStartSide("TuningBackButton");

    ASSERT_TRUE(game.Press("TuningBackButton"));
    ASSERT_TRUE(game.Press("PaintHubButton"));
    ASSERT_TRUE(game.Press("PaintItem3"));
    game.StepSeconds(1.5f);
    Picture paint = Shot("paint");
    ExpectRich(paint);
    EXPECT_FALSE(game.IsShown("CarSetupPanel"));
    for (const char* button : {"PaintItem3", "PaintBuyButton", "PaintBackButton"}) ExpectOnTop(button);
    ExpectDrawn(paint, Under(game.Find("PaintItem3"), "Swatch"));
    ExpectDrawn(paint, game.Find("PaintBuyButton"), 0.1f);
    ExpectOnStartSide("PaintBackButton");

    // The wheels and skins on their own pictures, the camber seen along the car.
    std::string open = "Paint";
    for (auto [panel, item] : {std::pair{"Wheel", "5"}, {"Skin", "1"}, {"Camber", "8"}}) {
        ASSERT_TRUE(game.Press(open + "BackButton"));
        ASSERT_TRUE(game.Press(std::string(panel) + "HubButton"));
        ASSERT_TRUE(game.Press(std::string(panel) + "Item" + item));
        game.StepSeconds(1.5f);
        std::string name = panel;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        ExpectRich(Shot(name));
        open = panel;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GarageScreens, ::testing::Values("en", "ar"));
