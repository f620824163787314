/*
 * Writes the player's speed, gear and nitro to the HUD each frame and, at start, fills the coin
 * and level labels and passes the drift widgets to the car assistant. Each widget is tested before
 * use, so a layout may leave some out.
 */
#include "game/scene/DriveHud.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/profile/ProfileKeys.h"
#include "game/vehicle/CarAssistant.h"

#include <cmath>
#include <string>

using namespace engine;

void DriveHud::Start() {
    if (driftPanel) driftPanel->SetActive(false);
    if (coinText) coinText->text = FormatGrouped(PlayerPrefs::GetInt(ProfileKeys::TotalCoin));
    if (levelText) levelText->text = std::to_string(PlayerPrefs::GetInt(ProfileKeys::Level));
    CarAssistant* assistant = CarAssistant::instance.get();
    if (!assistant || !panel) return; // only a speedometer (the city's, whose hub does this)
    assistant->hud.gameUiPanel = panel;
    assistant->hud.driftSliderPanel = driftPanel;
    assistant->hud.driftText = driftText;
    assistant->hud.driftXText = driftXText;
    assistant->hud.driftSlider = driftSlider;
    assistant->hud.totalCoinText = coinText;
    assistant->hud.levelText = levelText;
}

void DriveHud::Update() {
    VehicleController* car = VehicleController::Player();
    if (!car) return;
    if (speedText) speedText->text = std::to_string(static_cast<int>(std::lround(car->Speed())));
    // Negative gears show as "R"; gear 0 shows as "0".
    if (gearText) gearText->text = car->Gear() < 0 ? "R" : std::to_string(car->Gear());
    // Nitro counts up to 100 and the fill to 1: 45 gives 0.45, and values beyond either end are
    // clamped.
    if (nitroFill) nitroFill->fillAmount = Mathf::Clamp01(car->nitro / 100.0f);
}
