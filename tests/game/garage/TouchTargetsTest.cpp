// The garage's screens as the player opens them, with the item buttons and colour swatches the
// garage adds to its strips and an item tapped so that its buy button shows: every control is big
// enough for a thumb and apart from its neighbours.
#include "GarageTest.h"

#include "engine/ui/Canvas.h"
#include "support/TouchAreas.h"

using GarageTouchTargets = GarageTest;

TEST_F(GarageTouchTargets, EveryScreenHasThumbSizedControlsApartFromEachOther) {
    struct Case {
        const char* screen;
        std::vector<const char*> presses;
    };
    const Case cases[] = {
        {"main menu", {}},
        {"car browser", {"GarageMenuButton", "CarRightButton"}},
        {"tuning", {"ModifyMenuButton", "TuningHubButton"}},
        {"paint", {"ModifyMenuButton", "PaintHubButton", "PaintItem3"}},
        {"skin", {"ModifyMenuButton", "SkinHubButton", "SkinItem2"}},
        {"wheel", {"ModifyMenuButton", "WheelHubButton", "WheelItem5"}},
        {"camber", {"ModifyMenuButton", "CamberHubButton", "CamberItem4"}},
        {"spoiler", {"ModifyMenuButton", "SpoilerHubButton", "SpoilerItem3"}},
        {"neon", {"ModifyMenuButton", "NeonHubButton", "NeonItem2"}},
        {"window", {"ModifyMenuButton", "WindowHubButton", "WindowItem2"}},
        {"smoke", {"ModifyMenuButton", "SmokeHubButton", "SmokeItem2"}},
        {"plate", {"ModifyMenuButton", "PlateHubButton"}},
        {"shop", {"ShopButtonMenu"}},
    };
    SetInt("FIRST OPEN 1", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Open();
        for (const char* button : c.presses) ASSERT_TRUE(game.Press(button)) << button;
        game.Step();
        engine::GameObject* canvas = game.Find("GarageCanvas");
        ASSERT_TRUE(canvas);
        float scale = canvas->GetComponent<engine::Canvas>()->ScaleFactor(engine::UiSystem::Of(game.Engine()).ScreenSize());
        std::vector<TouchArea> areas = TouchAreas(*canvas, scale);
        EXPECT_GE(areas.size(), 3u);
        for (const std::string& problem : ThumbProblems(areas)) ADD_FAILURE() << problem;
    }
}
