// Drift scoring of CarAssistant: the running chain, its multiplier and banking it.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/profile/CoinsAndXp.h"
#include "game/profile/ProfileKeys.h"
#include "game/vehicle/CarAssistant.h"

#include <climits>
#include <cmath>
#include <string>

using namespace engine;

namespace {

// Either slot may be empty, so each one is tested on its own; one missing effect does not stop the
// other.
void ShowPair(const std::array<Ref<GameObject>, 2>& objects, bool shown) {
    for (auto& o : objects)
        if (o) o->SetActive(shown);
}

// Float to integer as the game's conversions do: the integer part, saturating at the limits.
int Saturating(double value) {
    // NaN has to go first: it compares false with both limits and would reach the cast, which is
    // undefined for NaN and for values outside int.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

// A chain runs through three states: drifting raises the score and refills DriftTimer, the pause
// after a drift drains it, and an empty timer banks the chain. A new drift during the pause
// carries on with the same score and multiplier.
void CarAssistant::DriftControl() {
    const float dt = Time::deltaTime();
    Slider* slider = hud.driftSlider.get();
    if (VehicleControl->IsDrifting()) {
        DriftScore += dt * 88.0f + Speed / 20.0f;
        if (hud.driftSliderPanel) hud.driftSliderPanel->SetActive(true);
        if (hud.driftText) hud.driftText->text = FormatN0(std::nearbyint(DriftScore));
        // The bar rises with the square of the multiplier and is tested once per call: above 0
        // gives 1X, above 166 gives 2X, above 664 gives 3X.
        if (DriftScore > static_cast<float>(DriftMultiplier * DriftMultiplier) * 166.0f) {
            ++DriftMultiplier;
            if (Label* x = hud.driftXText.get()) {
                x->text = std::to_string(DriftMultiplier) + "X";
                // Hidden and shown again, so its pop-in plays once more.
                x->gameObject().SetActive(false);
                x->gameObject().SetActive(true);
            }
        }
        DriftTimer = 1.0f;
        if (slider) slider->SetValue(Mathf::Lerp(slider->Value(), DriftTimer, dt * 4.0f));
        // Zero marks a chain that still has to be banked; BankChain overwrites it with the chain's
        // result.
        TempDriftScore = 0;
        ShowPair(DriftParticle, true);
        ShowPair(DriftParticleFinal, false);
        return;
    }
    ShowPair(DriftParticle, false);
    ShowPair(DriftParticleFinal, true);
    if (DriftTimer > 0.0f) {
        // A full timer of 1 lasts 1.5 s.
        DriftTimer -= dt / 1.5f;
        if (slider) slider->SetValue(Mathf::Lerp(slider->Value(), DriftTimer, dt * 4.0f));
        return;
    }
    if (TempDriftScore != 0) return;
    BankChain();
}

// The multiplier raises only DriftTotalScore. A score of 700 at 3X adds 2100 there but pays 700 /
// 6 = 116 coins, and the same number as experience.
void CarAssistant::BankChain() {
    TempDriftScore = Saturating(static_cast<double>(DriftScore) * DriftMultiplier);
    DriftTotalScore += static_cast<float>(TempDriftScore);
    // Coins and experience come from the raw score.
    int coins = Saturating(DriftScore) / 6;
    if (coins != 0) {
        AddToTotalCoin(coins);
        AddToXp(static_cast<float>(coins));
        // Both labels read the profile, so they have to come after the coins and experience are
        // added.
        if (hud.totalCoinText) hud.totalCoinText->text = FormatGrouped(PlayerPrefs::GetInt(ProfileKeys::TotalCoin));
        if (hud.levelText) hud.levelText->text = std::to_string(PlayerPrefs::GetInt(ProfileKeys::Level));
        if (showEarnedCoins) showEarnedCoins(coins);
    }
    DriftScore = 0.0f;
    DriftMultiplier = 0;
    if (hud.driftSliderPanel) hud.driftSliderPanel->SetActive(false);
    if (hud.driftSlider) hud.driftSlider->SetValue(0.0f);
    if (hud.driftText) hud.driftText->text = FormatN0(0.0);
}
