/*
 * Loads screen layouts by name from the tests' data folder and checks that their elements,
 * settings and bindings arrive intact. A binding names an object and an operation as text, so the
 * tests create an object of that name whose component lists the operation, then press the element
 * through the UI events. Elements are looked up by name and type; failed lookups give null and are
 * gathered in the LayoutFile until ReportMissing() logs them together. A damaged file throws,
 * whereas an absent one gives a layout without a root.
 */
#include "engine/ui/LayoutFile.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct GarageController : Component {
    int buys = 0;
    void CarBuyButton() { ++buys; }
    // The quoted name is what a binding in a layout file refers to, so renaming it breaks the
    // files that use it.
    CD_OPERATIONS(GarageController, {"CarBuyButton", &GarageController::CarBuyButton})
};

// Operations with and without a number.
struct Car : Component {
    // Starts at -1, a value neither press nor release sets, so the 0 checked after the release
    // must have come from a binding.
    float throttle = -1;
    int releases = 0;
    void Throttle(float value) { throttle = value; }
    void Release() { ++releases; }
    CD_OPERATIONS(Car, {"Throttle", &Car::Throttle}, {"Release", &Car::Release})
};

class LayoutFiles : public ::testing::Test {
protected:
    Engine engine;
    // The path is joined from adjacent string literals, so the macro must expand to a quoted
    // string.
    AssetRegistry assets{CITYDRIVE_SOURCE_DIR "/tests/engine/ui/data"};
};

TEST_F(LayoutFiles, BindingsPassTheirNumberToTheOperation) {
    auto* car = GameObject::Create("Car")->AddComponent<Car>();
    LayoutFile pedal = LayoutFile::Load("Pedal", nullptr, assets);
    ASSERT_TRUE(pedal.Root());
    UiSystem& ui = UiSystem::Of(engine);
    ui.SetScreenSize({1920, 1080});
    // A frame has to lay the screen out at the new size before a pointer position can hit the
    // pedal.
    engine.Frame(0.02f);
    ui.Events().PointerDown(0, {100, 100});
    EXPECT_FLOAT_EQ(car->throttle, 0.75f);
    ui.Events().PointerUp(0, {100, 100});
    EXPECT_FLOAT_EQ(car->throttle, 0.0f);
    // Letting go both sets the throttle back to 0 and runs the operation that takes no number.
    EXPECT_EQ(car->releases, 1);
}

TEST_F(LayoutFiles, AScreenLoadsAndItsElementsAreFoundByNameAndType) {
    auto* controller = GameObject::Create("GarageController")->AddComponent<GarageController>();
    LayoutFile garage = LayoutFile::Load("Garage", nullptr, assets);
    ASSERT_TRUE(garage.Root());
    EXPECT_EQ(garage.Root()->Name(), "GarageScreen");

    Label* coins = garage.Get<Label>("CoinText");
    Button* buy = garage.Get<Button>("BuyButton");
    Slider* speed = garage.Get<Slider>("SpeedBar");
    GameObject* popup = garage.Get("NotEnoughCoins");
    ASSERT_TRUE(coins && buy && speed && popup);
    // True means that no lookup so far has failed.
    EXPECT_TRUE(garage.ReportMissing());
    EXPECT_EQ(coins->text, "00");
    EXPECT_EQ(coins->alignment, TextAnchor::MiddleRight);
    // The popup is inactive and was still found, so lookups by name reach hidden elements too.
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->GetComponent<FadeGroup>()->alpha, 0.5f);
    EXPECT_FLOAT_EQ(speed->Value(), 1.0f);
    EXPECT_FALSE(speed->interactable);

    UiSystem& ui = UiSystem::Of(engine);
    ui.SetScreenSize({1280, 720});
    engine.Frame(0.02f);
    // The buy button sits 40 units from the bottom-right corner: at 2/3 scale.
    const float s = 2.0f / 3.0f;
    // 150 and 60 are half the button's width and height, so the press lands on its centre, about
    // (1153, 67) in pixels. The scale is 720 / 1080.
    ui.Events().PointerDown(0, {1280 - (40 + 150) * s, (40 + 60) * s});
    ui.Events().PointerUp(0, {1280 - (40 + 150) * s, (40 + 60) * s});
    EXPECT_EQ(controller->buys, 1) << "the button's binding ran the controller's operation";
    EXPECT_NEAR(garage.Find<RectTransform>("Fill")->Size().x, 150, 1e-3f) << "a quarter of the bar, from the file's value";
    EXPECT_EQ(garage.Find<Label>("Text")->DrawnFontSize(), 60);
}

TEST_F(LayoutFiles, ACopiedScreenKeepsItsSettingsAndWorksItsOwnParts) {
    LayoutFile garage = LayoutFile::Load("Garage", nullptr, assets);
    // Added by code before the copy is made, so the copy has to carry over text that was set at
    // run time as well as what the file held.
    auto* plate = GameObject::Create("Plate", &garage.Root()->transform())->AddComponent<InputField>();
    plate->SetText("CD 2026");
    GameObject* copy = Instantiate(*garage.Root());

    auto part = [&](std::string_view path) { return &copy->transform().Find(path)->gameObject(); };
    const Button* buy = part("BuyButton")->GetComponent<Button>();
    ASSERT_EQ(buy->bindings.size(), 1u) << "copying does not drop what content bound";
    EXPECT_EQ(buy->bindings[0].object, "GarageController");
    EXPECT_EQ(buy->bindings[0].operation, "CarBuyButton");
    EXPECT_EQ(part("Plate")->GetComponent<InputField>()->Text(), "CD 2026");
    const Slider* speed = part("SpeedBar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(speed->Value(), 1.0f);
    // The reference must lead to the copy's own fill; if it still led to the original's, moving
    // one slider would resize the bar on the other screen.
    EXPECT_EQ(speed->fillRect.get(), part("SpeedBar/Fill Area/Fill")->GetComponent<RectTransform>());
}

TEST_F(LayoutFiles, MissingNamesAreReportedInOneError) {
    LayoutFile garage = LayoutFile::Load("Garage", nullptr, assets);
    // Starts after the load, so the single entry expected below can come only from Require().
    ScopedLogCapture log;
    EXPECT_FALSE(garage.Require({"CoinText", "SellButton", "BuyButton", "SpoilerPanel"}));
    ASSERT_EQ(log.Sink().Entries().size(), 1u);
    const std::string& line = log.Sink().Entries()[0].line;
    EXPECT_NE(line.find("data/ui/Garage.json lacks 2 elements: SellButton, SpoilerPanel"), std::string::npos) << line;

    // This element exists but is a Label, which the report tells apart from a name that is not
    // there at all.
    EXPECT_EQ(garage.Get<Slider>("CoinText"), nullptr);
    EXPECT_EQ(garage.Get<Button>("PaintButton"), nullptr);
    EXPECT_FALSE(garage.ReportMissing());
    EXPECT_TRUE(log.Contains("CoinText (not of the kind wanted), PaintButton"));
    // Reporting empties the list of failed lookups, so a second call has nothing to log and
    // returns true.
    EXPECT_TRUE(garage.ReportMissing()) << "reported once";
}

TEST_F(LayoutFiles, ADamagedOrMissingFileSaysWhichOne) {
    ScopedLogCapture log;
    try {
        LayoutFile::Load("Broken", nullptr, assets);
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        // The message leads to the exact value: the file, then the path inside it, where
        // children/1 is the second child, then the names accepted there.
        EXPECT_NE(std::string(e.what()).find("data/ui/Broken.json: /children/1/Image/fillMethod: expected one of None, "
                                             "Horizontal, Vertical, Radial360"),
                  std::string::npos)
            << e.what();
    }
    LayoutFile none = LayoutFile::Load("Nothing", nullptr, assets);
    EXPECT_EQ(none.Root(), nullptr);
    EXPECT_TRUE(log.Contains("no layout file"));
    // With no root each name counts as missing, so Require() returns false and does not fail on
    // the null root.
    EXPECT_FALSE(none.Require({"Anything"}));
}

} // namespace
